// "Promoções": the selected account's marketplace promotions. Changes to the marketplace are
// proposals waiting for a person's approval; promotion policies are written directly.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { SectionBoundary } from "@/ui/error-boundary";
import { freshnessLabel } from "@/domain/accounts/vocabulary";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { NewCampaignDialog } from "./new-campaign-dialog";
import { AvailableCampaignsSection, CampaignsSection, ManagementSection, OpportunitiesSection } from "./overview-sections";
import { PoliciesSection } from "./policies-section";
import { ExclusionForm } from "./promotion-forms";
import { campaignsOverviewQuery } from "./promotions-queries";
import { DESCRIPTION, HELP_TOPIC, NO_ACCOUNTS_TITLE, TITLE } from "./promotions-rules";

function AccountPromotions({ accountId }: { accountId: string }) {
  const overview = useQuery(campaignsOverviewQuery(accountId));
  return (
    <div className="flex flex-col gap-8">
      <OpportunitiesSection accountId={accountId} />
      {overview.isPending ? (
        <SkeletonTable rows={5} columns={4} />
      ) : overview.error ? (
        <LoadErrorCard error={overview.error} />
      ) : (
        <>
          <SectionBoundary>
            <AvailableCampaignsSection overview={overview.data} />
          </SectionBoundary>
          <SectionBoundary>
            <CampaignsSection accountId={accountId} overview={overview.data} />
          </SectionBoundary>
        </>
      )}
      <ManagementSection accountId={accountId} />
      <SectionBoundary>
        <PoliciesSection accountId={accountId} />
      </SectionBoundary>
      <ExclusionForm accountId={accountId} />
    </div>
  );
}

export function PromotionsScreen() {
  const { accounts, isLoading, error, selectedAccount, selectedAccountId, selectAccount } = useSelectedAccount();
  const [creating, setCreating] = useState(false);
  const freshness = selectedAccount ? freshnessLabel(selectedAccount) : undefined;
  return (
    <div className="flex flex-col gap-6" data-screen="promotions">
      <PageHeader
        title={TITLE}
        description={DESCRIPTION}
        helpTopic={HELP_TOPIC}
        freshness={freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" }}
        accountSelector={accounts.length > 0 ? <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} /> : undefined}
        actions={
          selectedAccountId !== null ? (
            <Button size="sm" onClick={() => setCreating(true)}>
              Nova campanha
            </Button>
          ) : undefined
        }
      />
      {isLoading ? (
        <SkeletonTable rows={5} columns={4} />
      ) : error ? (
        <LoadErrorCard error={error} />
      ) : selectedAccountId === null ? (
        <EmptyState title={NO_ACCOUNTS_TITLE} description="Conecte uma conta do Mercado Livre para ver as promoções." />
      ) : (
        <>
          {/* Everything below belongs to one account: another starts it afresh. */}
          <AccountPromotions key={selectedAccountId} accountId={selectedAccountId} />
          <NewCampaignDialog key={`new-${selectedAccountId}`} accountId={selectedAccountId} open={creating} onClose={() => setCreating(false)} />
        </>
      )}
    </div>
  );
}
