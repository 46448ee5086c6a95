// What the four stock screens share: the screen frame with its account, the export of a capped
// table, the 2FA reading and the way out to a listing on the marketplace.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { openExternalUrl } from "@/api/external";
import { identityQuery } from "@/core/identity-queries";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { freshnessLabel } from "@/domain/accounts/vocabulary";
import { saveCsv, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { ScreenPlaceholder } from "@/ui/widgets/skeletons";

export interface StockScreenProps {
  screen: string;
  title: string;
  description: string;
  noAccountText: string;
  actions?: ReactNode;
  // The header carries the selected account's synchronisation freshness.
  accountFreshness?: boolean;
  children: (accountId: string) => ReactNode;
}

// The header, the account picker and the empty state without accounts.
export function StockScreen({ screen, title, description, noAccountText, actions, accountFreshness = false, children }: StockScreenProps) {
  const { accounts, isLoading, isError, error, selectedAccount, selectedAccountId, selectAccount } = useSelectedAccount();
  if (isLoading) return <ScreenPlaceholder title={title} />;
  if (isError) {
    return (
      <div data-screen={screen}>
        <PageHeader title={title} description={description} helpTopic="estoque" />
        <LoadErrorCard error={error} />
      </div>
    );
  }
  if (accounts.length === 0 || selectedAccountId === null) {
    return (
      <div data-screen={screen}>
        <PageHeader title={title} description={description} helpTopic="estoque" />
        <EmptyState title="Nenhuma conta conectada ainda" description={noAccountText} />
      </div>
    );
  }
  const freshness = accountFreshness && selectedAccount ? freshnessLabel(selectedAccount) : undefined;
  return (
    <div className="flex flex-col gap-6" data-screen={screen}>
      <PageHeader
        title={title}
        description={description}
        helpTopic="estoque"
        freshness={freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" }}
        actions={actions}
        accountSelector={<AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />}
      />
      {/* Everything below belongs to one account: another starts it afresh. */}
      <div key={selectedAccountId} className="flex flex-col gap-6">
        {children(selectedAccountId)}
      </div>
    </div>
  );
}

// Whether this session may switch on what acts alone.
export function useTotpEnabled(): boolean {
  const identity = useQuery(identityQuery());
  return identity.data?.user?.totpEnabled === true;
}

// A table whose drawing is capped still exports every row it filtered.
export function ExportAllButton<Row>({ fileName, columns, rows, note }: { fileName: string; columns: Column<Row>[]; rows: Row[]; note: string }) {
  const [state, setState] = useState<"idle" | "saving" | string>("idle");
  const run = async () => {
    setState("saving");
    try {
      await saveCsv(fileName, columns, rows);
      setState("idle");
    } catch (error) {
      setState(error instanceof Error && error.message.trim() !== "" ? error.message : "Falha ao exportar o arquivo.");
    }
  };
  return (
    <div className="flex flex-wrap items-center gap-2" data-export="">
      <span className="text-caption text-muted">{note}</span>
      <Button size="sm" variant="unselected" onClick={run} disabled={state === "saving" || rows.length === 0}>
        {state === "saving" ? "Exportando…" : "Exportar CSV"}
      </Button>
      {state !== "idle" && state !== "saving" && (
        <span role="alert" className="text-caption text-negative">
          {state}
        </span>
      )}
    </div>
  );
}

// Opens the listing in the system browser; when the desktop refuses, the address stays on screen
// to be copied.
export function MarketplaceLink({ url, itemId }: { url: string; itemId: string }) {
  const [refused, setRefused] = useState(false);
  const [copied, setCopied] = useState<"" | "ok" | "failed">("");
  return (
    <span className="flex flex-col items-start gap-1" data-marketplace-link={itemId}>
      <button
        type="button"
        className="text-caption text-accent-ink underline"
        aria-label={`Abrir no Mercado Livre — ${itemId}`}
        onClick={() => {
          setRefused(false);
          openExternalUrl(url).catch(() => setRefused(true));
        }}
      >
        Abrir no Mercado Livre
      </button>
      {refused && (
        <span className="flex flex-wrap items-center gap-2" data-refused-link="">
          <span className="font-mono text-caption break-all text-ink">{url}</span>
          <Button
            size="sm"
            variant="secondary"
            onClick={() => navigator.clipboard.writeText(url).then(() => setCopied("ok"), () => setCopied("failed"))}
          >
            Copiar endereço
          </Button>
          {copied === "ok" && <span className="text-caption text-positive">Endereço copiado.</span>}
          {copied === "failed" && <span className="text-caption text-negative">Não foi possível copiar. Selecione o endereço e copie à mão.</span>}
        </span>
      )}
    </span>
  );
}

export function Hint({ hint, children }: { hint: string; children: ReactNode }) {
  return (
    <span tabIndex={0} title={hint} className="cursor-help text-muted underline decoration-dotted">
      {children}
    </span>
  );
}
