// "Sinais": the signal queue of every account (or one) merged with the decision cases handling
// them, ordered by stage and urgency, filtered five ways; triage is each user's own.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useId, useMemo, useState } from "react";
import { useSearchParams } from "react-router";
import { accountsQuery } from "@/core/identity-queries";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";
import { CaseCard } from "@/domain/cases/case-card";
import { decisionCaseRowsQuery } from "@/domain/cases/case-queries";
import { useNow } from "@/domain/proposals/use-now";
import { SectionBoundary } from "@/ui/error-boundary";
import { QueryStatePlaceholder } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { EmptyState } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { signalKeys } from "./keys";
import { SignalCard } from "./signal-card";
import {
  ALL,
  buildQueue,
  filterOptions,
  filterQueue,
  NO_FILTERS,
  shownLine,
  type ActedOn,
  type Option,
  type QueueFilters,
  type Signal,
  type SignalOutcome,
} from "./signal-rules";
import { CASES_LIMIT, signalsQuery } from "./signals-queries";

const SIGNALS_FAILED = "Não foi possível carregar os alertas automáticos agora. A fila abaixo mostra apenas o que já está em tratativa.";
const CASES_FAILED = "Não foi possível carregar as tratativas agora. A fila abaixo mostra apenas os alertas automáticos, sem a situação de cada um.";

function FilterSelect({ label, value, options, groups, onChange }: {
  label: string;
  value: string;
  options: Option[];
  groups?: { label: string; options: Option[] }[];
  onChange: (value: string) => void;
}) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-caption text-muted">
        {label}
      </label>
      <Select id={id} value={value} onChange={(e) => onChange(e.target.value)}>
        {options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
        {groups?.map((g) =>
          g.options.length > 0 ? (
            <optgroup key={g.label} label={g.label}>
              {g.options.map((o) => (
                <option key={o.value} value={o.value}>
                  {o.label}
                </option>
              ))}
            </optgroup>
          ) : null,
        )}
      </Select>
    </div>
  );
}

function ArchiveBanner({ onClose }: { onClose: () => void }) {
  return (
    <div data-archive-banner="" role="status" className="flex flex-wrap items-start justify-between gap-3 rounded-sm border border-warning p-3">
      <div className="space-y-1">
        <StatusBadge tone="warning">Arquivar é pessoal</StatusBadge>
        <p className="text-body text-ink">
          Arquivar tira o sinal só da sua lista. Nenhuma ação de consultor fecha um sinal para todo mundo: ele continua aberto para o resto da equipe até o motor fechá-lo quando a métrica normalizar.
        </p>
      </div>
      <Button size="sm" variant="unselected" onClick={onClose}>
        Entendi
      </Button>
    </div>
  );
}

function WarningBox({ children }: { children: string }) {
  return (
    <p role="alert" data-list-failed="" className="rounded-sm border border-warning p-3 text-body text-ink">
      {children}
    </p>
  );
}

const initialAccount = (value: string | null) => (typeof value === "string" && value !== "" ? value : undefined);

export function SignalsScreen() {
  const [params] = useSearchParams();
  const [filters, setFilters] = useState<QueueFilters>(() => ({ ...NO_FILTERS, accountId: initialAccount(params.get("accountId")) ?? ALL }));
  const [actedOn, setActedOn] = useState<ReadonlyMap<string, ActedOn>>(() => new Map());
  const [banner, setBanner] = useState(false);
  const now = useNow();
  const client = useQueryClient();

  const accountId = filters.accountId === ALL ? undefined : filters.accountId;
  const accounts = useQuery(accountsQuery());
  const signals = useQuery(signalsQuery(accountId));
  const cases = useQuery(decisionCaseRowsQuery("all", accountId, CASES_LIMIT));

  const signalList = useMemo(() => signals.data?.rows ?? [], [signals.data]);
  const caseList = useMemo(() => cases.data?.rows ?? [], [cases.data]);
  const leftOut = (signals.data?.leftOut ?? 0) + (cases.data?.leftOut ?? 0);
  const items = useMemo(() => buildQueue(signalList, caseList, actedOn, !cases.isPending), [signalList, caseList, actedOn, cases.isPending]);
  const shown = useMemo(() => filterQueue(items, filters), [items, filters]);
  const options = useMemo(() => filterOptions(items, caseList, accounts.data ?? [], filters), [items, caseList, accounts.data, filters]);

  const set = (key: keyof QueueFilters) => (value: string) => setFilters((f) => ({ ...f, [key]: value }));

  const onOutcome = useCallback((signal: Signal, outcome: SignalOutcome) => {
    setActedOn((current) => new Map(current).set(signal.id, { signal, outcome }));
    if (outcome.kind === "archived" && readKey(STORAGE_KEYS.signalsArchiveExplainerSeen) === null) {
      writeKey(STORAGE_KEYS.signalsArchiveExplainerSeen, "1");
      setBanner(true);
    }
  }, []);

  const onForget = useCallback(
    (signalId: string) => {
      setActedOn((current) => {
        const next = new Map(current);
        next.delete(signalId);
        return next;
      });
      void client.invalidateQueries({ queryKey: signalKeys.all() });
    },
    [client],
  );

  const header = (
    <PageHeader
      title="Sinais"
      helpTopic="sinais"
      description="A fila inteira num lugar só. Ler, adiar ou arquivar um sinal muda só a sua lista: para o resto da equipe ele continua aberto até o motor fechá-lo, quando a métrica normalizar."
    />
  );

  const bothFailed = signals.isError && cases.isError;
  let body;
  // Each list draws as it arrives; the skeleton stands only while nothing has come to draw.
  if ((signals.isPending || cases.isPending) && items.length === 0) body = <SkeletonCardStack cards={3} lines={3} />;
  else if (bothFailed) body = <QueryStatePlaceholder state="error" error={signals.error} emptyTitle="" />;
  else if (items.length === 0)
    body = accountId ? (
      <EmptyState
        title="Nada nesta conta"
        description='Nenhum alerta aberto e nenhuma tratativa em andamento nesta conta — outras contas da carteira podem ter itens. Escolha "Todas as contas" para ver a fila inteira.'
      />
    ) : (
      <EmptyState
        title="Nada na fila"
        description="Nenhum alerta aberto e nenhuma tratativa em andamento em conta nenhuma. Quando uma métrica cruzar uma regra da consultoria, a ocorrência aparece aqui."
      />
    );
  else if (shown.length === 0) body = <EmptyState title="Nada para este filtro" description="Ajuste estágio, conta, grupo, prioridade ou responsável para ver o restante da fila." />;
  else
    body = (
      <div className="space-y-3" data-queue="">
        {shown.map((item) =>
          item.signal ? (
            <SignalCard key={item.key} item={{ ...item, signal: item.signal }} now={now} onOutcome={onOutcome} onForget={onForget} />
          ) : item.case ? (
            <CaseCard key={item.key} item={item.case} now={now} />
          ) : null,
        )}
      </div>
    );

  const line = !bothFailed ? shownLine(shown.length, items.length) : null;

  return (
    <div className="flex flex-col gap-4" data-screen="sinais">
      {header}
      {banner && <ArchiveBanner onClose={() => setBanner(false)} />}
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-5" data-filters="">
        <FilterSelect
          label="Estágio"
          value={filters.stage}
          options={options.stages}
          groups={[{ label: "Situação da tratativa", options: options.statuses }]}
          onChange={set("stage")}
        />
        <FilterSelect label="Conta" value={filters.accountId} options={options.accounts} onChange={set("accountId")} />
        <FilterSelect label="Grupo do sinal" value={filters.group} options={options.groups} onChange={set("group")} />
        <FilterSelect label="Prioridade da tratativa" value={filters.priority} options={options.priorities} onChange={set("priority")} />
        <FilterSelect
          label="Responsável da tratativa"
          value={filters.assignee}
          options={options.assignees}
          groups={[{ label: "Pessoas", options: options.people }]}
          onChange={set("assignee")}
        />
      </div>
      {!bothFailed && signals.isError && <WarningBox>{SIGNALS_FAILED}</WarningBox>}
      {!bothFailed && cases.isError && <WarningBox>{CASES_FAILED}</WarningBox>}
      {line && (
        <p data-shown-line="" className="text-caption text-muted">
          {line}
        </p>
      )}
      <SectionBoundary>{body}</SectionBoundary>
      <LeftOutNote count={leftOut} />
    </div>
  );
}
