// "Achados e classificação fiscal": what the analysis agent found for the selected account and
// still awaits a decision, and the tax codes it researched.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { panelApi } from "@/api/panel";
import { AccountGate } from "@/domain/accounts/account-gate";
import { labelOf } from "@/domain/labels/tone";
import { EvidencePanel, useNow } from "@/domain/proposals";
import { SectionTabs } from "@/domain/tabs/section-tabs";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { findingsKeys } from "./keys";
import { findingsQuery } from "./findings-queries";
import { deadlineText, FINDING_CATEGORIES, FINDING_SEVERITY, FINDING_STATUS, findingTransitions, type Finding } from "./findings-rules";
import { NcmTab } from "./ncm-tab";

const TITLE = "Achados e classificação fiscal";
const DESCRIPTION = "O que o agente de análise encontrou nesta conta e ainda espera uma decisão sua: achados consultivos e pesquisas de NCM.";

const Header = ({ accountSelector }: { accountSelector?: ReactNode }) => (
  <PageHeader title={TITLE} description={DESCRIPTION} accountSelector={accountSelector} helpTopic="achados" />
);

function FindingCard({ finding, accountId, now }: { finding: Finding; accountId: string; now: number }) {
  const queryClient = useQueryClient();
  const move = useMutation({
    mutationFn: (status: string) => panelApi.updateConsultingFinding(finding.id, status),
    meta: { errorSubject: finding.title },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: findingsKeys.findingsAll(accountId) }),
  });
  const severity = labelOf(FINDING_SEVERITY, finding.severity);
  const status = labelOf(FINDING_STATUS, finding.status);
  const deadline = deadlineText(finding.dueAt, now);
  const origin = `Origem: ${finding.source}${finding.itemId ? ` · Anúncio ${finding.itemId}` : ""}${deadline ? ` · ${deadline}` : ""}`;
  return (
    <Card kind="grade" as="article" data-finding={finding.id}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <h3 className="text-heading text-ink">{finding.title}</h3>
        <div className="flex flex-wrap gap-2">
          <StatusBadge tone="accent">{FINDING_CATEGORIES[finding.category] ?? finding.category}</StatusBadge>
          <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        </div>
      </div>
      <p className="mt-2 text-body whitespace-pre-line text-ink" data-recommendation="">
        {finding.recommendation}
      </p>
      <p className="mt-2 font-mono text-caption text-muted" data-origin="">
        {origin}
      </p>
      {finding.evidence && (
        <div className="mt-3">
          <EvidencePanel evidence={finding.evidence} />
        </div>
      )}
      <div className="mt-3 flex flex-wrap gap-2">
        {findingTransitions(finding.status).map((t) => (
          <Button key={t.to} size="sm" variant={t.primary ? "primary" : "secondary"} disabled={move.isPending} onClick={() => move.mutate(t.to)}>
            {t.label}
          </Button>
        ))}
      </div>
    </Card>
  );
}

const ALL = "";

function FindingsTab({ accountId }: { accountId: string }) {
  const [status, setStatus] = useState(ALL);
  const [category, setCategory] = useState(ALL);
  const findings = useQuery(findingsQuery(accountId, status || null, category || null));
  const now = useNow();
  const filtered = status !== ALL || category !== ALL;
  return (
    <div className="flex flex-col gap-4" data-findings-tab="">
      <div className="flex flex-wrap gap-3">
        <label className="flex items-center gap-2 text-caption text-muted">
          Estado
          <Select value={status} onChange={(e) => setStatus(e.target.value)}>
            <option value={ALL}>Todos</option>
            {Object.entries(FINDING_STATUS).map(([code, label]) => (
              <option key={code} value={code}>
                {label.label}
              </option>
            ))}
          </Select>
        </label>
        <label className="flex items-center gap-2 text-caption text-muted">
          Categoria
          <Select value={category} onChange={(e) => setCategory(e.target.value)}>
            <option value={ALL}>Todas</option>
            {Object.entries(FINDING_CATEGORIES).map(([code, label]) => (
              <option key={code} value={code}>
                {label}
              </option>
            ))}
          </Select>
        </label>
      </div>
      <QueryState
        query={{ ...findings, data: findings.data?.rows }}
        loadingLabel="Carregando achados…"
        emptyTitle="Nenhum achado com esses filtros"
        emptyDescription={
          filtered
            ? "Nenhum achado desta conta bate com o recorte escolhido — limpe os filtros para ver a fila inteira."
            : "O agente ainda não persistiu nenhum achado para esta conta. Achado nasce de análise, não de sincronização."
        }
      >
        {(list) => (
          <div className="flex flex-col gap-3">
            {list.map((f) => (
              <FindingCard key={f.id} finding={f} accountId={accountId} now={now} />
            ))}
          </div>
        )}
      </QueryState>
      {findings.data && <LeftOutNote count={findings.data.leftOut} />}
    </div>
  );
}

type Tab = "achados" | "ncm";
const TABS = [
  { code: "achados" as const, label: "Achados consultivos" },
  { code: "ncm" as const, label: "Classificação fiscal (NCM)" },
];

function AccountView({ accountId }: { accountId: string }) {
  const [tab, setTab] = useState<Tab>("achados");
  return (
    <SectionTabs label="Seções" tabs={TABS} value={tab} onChange={setTab}>
      {tab === "achados" ? <FindingsTab accountId={accountId} /> : <NcmTab accountId={accountId} />}
    </SectionTabs>
  );
}

export function FindingsScreen() {
  return (
    <AccountGate
      screen="achados"
      skeleton={<SkeletonCardStack />}
      header={<Header />}
      noAccount={{
        title: "Nenhuma conta conectada",
        description: "Achados e pesquisas de NCM pertencem a uma conta MELI — conecte uma conta primeiro.",
      }}
    >
      {(account, accountSelector) => (
        <>
          <Header accountSelector={accountSelector} />
          <AccountView key={account.id} accountId={account.id} />
        </>
      )}
    </AccountGate>
  );
}
