// What the two campaign screens share: the way back, the account they read and the empty state
// without accounts. The content is rebuilt for another account or promotion, so selections,
// outcomes and errors start over.
import type { ReactNode } from "react";
import { Link, useParams } from "react-router";
import { useSelectedAccount } from "@/core/selected-account";
import { accountMeliId, accountNickname, type Account } from "@/domain/accounts/vocabulary";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { ScreenPlaceholder } from "@/ui/widgets/skeletons";
import { PROMOTIONS_PATH } from "./paths";
import { HELP_TOPIC, NO_ACCOUNTS_TITLE } from "./promotions-rules";

// "<nickname> · MELI <id> · ", the head of a campaign's meta line.
export const accountMeta = (account: Account) => `${accountNickname(account) ?? "sem apelido"} · MELI ${accountMeliId(account)} · `;

export function CampaignFrame({ screen, title, children }: { screen: string; title: string; children: (account: Account, promotionId: string) => ReactNode }) {
  const { promotionId = "" } = useParams();
  const { isLoading, error, selectedAccount } = useSelectedAccount();
  if (isLoading) return <ScreenPlaceholder title={title} />;
  return (
    <div className="flex flex-col gap-4" data-screen={screen}>
      <Link to={PROMOTIONS_PATH} className="text-caption text-muted hover:text-accent-ink">
        ← Promoções
      </Link>
      {error ? (
        <LoadErrorCard error={error} />
      ) : selectedAccount === null ? (
        <>
          <PageHeader title={title} helpTopic={HELP_TOPIC} />
          <EmptyState title={NO_ACCOUNTS_TITLE} description="Conecte uma conta do Mercado Livre para ver os itens desta campanha." />
        </>
      ) : (
        <div key={`${selectedAccount.id}:${promotionId}`} className="contents">
          {children(selectedAccount, promotionId)}
        </div>
      )}
    </div>
  );
}
