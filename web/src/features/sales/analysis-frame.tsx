// What the categories, seasonality and forecast screens share: the header with the account's
// freshness, the block without accounts, the unmeasured note and the cards of sentences.
import type { ReactNode } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, freshnessLabel } from "@/domain/accounts/vocabulary";
import { Card, CardTitle, EmptyState } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { ScreenPlaceholder } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Tone } from "@/domain/labels/tone";

export interface AnalysisScreenProps {
  screen: string;
  title: string;
  description: string;
  noAccount: string;
  children: (account: { id: string; label: string }) => ReactNode;
}

// The frame of one screen: nothing of it is drawn until an account is selected.
export function AnalysisScreen({ screen, title, description, noAccount, children }: AnalysisScreenProps) {
  const { accounts, isLoading, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  if (isLoading) return <ScreenPlaceholder title={title} />;
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return (
      <div data-screen={screen}>
        <PageHeader title={title} description={description} helpTopic="vendas" />
        <EmptyState title="Nenhuma conta conectada ainda" description={noAccount} />
      </div>
    );
  }
  const freshness = freshnessLabel(selectedAccount);
  return (
    <div className="flex flex-col gap-6" data-screen={screen}>
      <PageHeader
        title={title}
        description={description}
        helpTopic="vendas"
        freshness={freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" }}
        accountSelector={<AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />}
      />
      {/* Everything below belongs to one account: a new one starts it afresh. */}
      <div key={selectedAccountId} className="flex flex-col gap-6">
        {children({ id: selectedAccountId, label: accountDisplayName(selectedAccount) })}
      </div>
    </div>
  );
}

export const Unmeasured = ({ children }: { children: ReactNode }) => (
  <span data-unmeasured="" className="text-caption text-unmeasured-ink italic">
    {children}
  </span>
);

export function SentenceList({ lines }: { lines: readonly string[] }) {
  if (lines.length === 0) return null;
  return (
    <ul className="mt-2 list-disc space-y-1 pl-5 text-body text-ink">
      {lines.map((line, i) => (
        <li key={i}>{line}</li>
      ))}
    </ul>
  );
}

// A titled card of sentences, with an optional badge beside the title.
export interface NotesCardProps {
  title?: string;
  badge?: { text: string; tone: Tone };
  lines: readonly string[];
  children?: ReactNode;
  [data: `data-${string}`]: string;
}

export function NotesCard({ title, badge, lines, children, ...rest }: NotesCardProps) {
  return (
    <Card kind="pagina" {...rest}>
      <div className="flex flex-wrap items-center gap-2">
        {title && <CardTitle>{title}</CardTitle>}
        {badge && <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>}
      </div>
      <SentenceList lines={lines} />
      {children}
    </Card>
  );
}
