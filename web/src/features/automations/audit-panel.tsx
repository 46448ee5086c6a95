// "Painel de auditoria": everything that acts by itself for the account, under its category, with
// its per-account switches and the consultancy-wide one.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { useNow } from "@/domain/proposals";
import { localIsoDate } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AUTOPILOT_TOTP_EXPLANATION, CATEGORIES, TOTP_EXPLANATION } from "./automation-labels";
import { safeConfigPath } from "./automation-rules";
import { automationsApi } from "./automations-api";
import { automationsQuery } from "./automations-queries";
import { accountActivity, activityLine, consultancySwitch, entryBadge, scopeLabel, type AuditAccount, type AuditEntry } from "./audit-rules";
import { automationKeys } from "./keys";

function AccountTable({ entry, totp, now }: { entry: AuditEntry; totp: boolean; now: number }) {
  const queryClient = useQueryClient();
  const [saving, setSaving] = useState<string | null>(null);
  const [refused, setRefused] = useState(false);
  const toggle = useMutation({
    mutationFn: ({ accountId, enabled }: { accountId: string; enabled: boolean }) => automationsApi.setStockAutopilot(accountId, enabled),
    meta: { errorSubject: entry.title },
    onMutate: ({ accountId }) => setSaving(accountId),
    onSettled: async () => {
      setSaving(null);
      await queryClient.invalidateQueries({ queryKey: automationKeys.automationsAll() });
    },
  });
  const switchable = entry.togglable && entry.accounts.some((a) => a.enabled !== null);
  const columns: Column<AuditAccount>[] = [
    { key: "account", header: "Cliente", cell: (a) => a.accountName, exportValue: (a) => a.accountName },
    {
      key: "state",
      header: "Como está nesta conta",
      cell: (a) => (
        <div className="flex flex-wrap items-center gap-2">
          {a.enabled !== null && <StatusBadge tone={a.enabled ? "positive" : "neutral"}>{a.enabled ? "Ligado" : "Desligado"}</StatusBadge>}
          {a.trippedAt && <StatusBadge tone="negative">Parou sozinho por segurança</StatusBadge>}
          {a.configuredNote && <span className="text-caption text-muted">{a.configuredNote}</span>}
        </div>
      ),
      exportValue: (a) => [a.enabled === null ? "" : a.enabled ? "Ligado" : "Desligado", a.trippedAt ? "Parou sozinho por segurança" : "", a.configuredNote ?? ""].filter(Boolean).join(" · "),
    },
    { key: "acted", header: "Já fez", cell: (a) => accountActivity(a, entry.actedLabel, now), exportValue: (a) => accountActivity(a, entry.actedLabel, now) },
  ];
  if (switchable)
    columns.push({
      key: "switch",
      header: "Ligar",
      cell: (a) =>
        a.enabled === null ? null : (
          <input
            type="checkbox"
            aria-label={`Ligar em ${a.accountName}`}
            checked={a.enabled}
            disabled={saving === a.accountId}
            onChange={(event) => {
              const enabled = event.target.checked;
              // The acting pilot is never switched on without the 2FA proof.
              if (enabled && !totp) {
                setRefused(true);
                return;
              }
              toggle.mutate({ accountId: a.accountId, enabled });
            }}
          />
        ),
    });
  return (
    <div className="mt-3 space-y-2">
      {refused && <p className="text-caption text-warning">{AUTOPILOT_TOTP_EXPLANATION}</p>}
      <DataTable
        columns={columns}
        rows={entry.accounts}
        rowKey={(a) => a.accountId}
        density="compact"
        exportFilename={exportFileName(["automacao-por-conta", entry.title, localIsoDate(new Date(now))])}
        emptyState={{ title: "Nenhuma conta ativa nesta consultoria." }}
      />
    </div>
  );
}

function ConsultancySwitch({ entry, totp }: { entry: AuditEntry; totp: boolean }) {
  const queryClient = useQueryClient();
  const set = useMutation({
    mutationFn: (enabled: boolean) => automationsApi.setSignalRules(enabled),
    meta: { errorSubject: entry.title },
    onSettled: () => Promise.all([queryClient.invalidateQueries({ queryKey: automationKeys.automationsAll() }), queryClient.invalidateQueries({ queryKey: automationKeys.rulesAll() })]),
  });
  const total = entry.consultancyTotalCount ?? 0;
  const sw = consultancySwitch(entry.consultancyEnabled, totp);
  return (
    <div className="mt-3 space-y-2">
      <div className="flex flex-wrap gap-2">
        <Button size="sm" disabled={sw.onDisabled || set.isPending} title={sw.needsTotp ? TOTP_EXPLANATION : undefined} onClick={() => set.mutate(true)}>
          {`Ligar todas (${total})`}
        </Button>
        <Button size="sm" variant="secondary" disabled={sw.offDisabled || set.isPending} onClick={() => set.mutate(false)}>
          {`Desligar todas (${total})`}
        </Button>
      </div>
      {sw.needsTotp && entry.consultancyEnabled !== true && <p className="text-caption text-muted">{TOTP_EXPLANATION}</p>}
    </div>
  );
}

function Entry({ entry, totp, now }: { entry: AuditEntry; totp: boolean; now: number }) {
  const badge = entryBadge(entry);
  const path = safeConfigPath(entry.configHref);
  return (
    <Card kind="grade" as="article" data-automation={entry.key}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h4 className="text-body font-semibold text-ink">{entry.title}</h4>
          <p className="text-caption text-muted">{entry.description}</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <StatusBadge>{scopeLabel(entry.scope)}</StatusBadge>
          <span title={entry.stateReason ?? undefined}>
            <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
          </span>
        </div>
      </div>
      <dl className="mt-2 grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-caption">
        <dt className="text-muted">Dispara quando</dt>
        <dd className="text-ink">{entry.trigger ?? "—"}</dd>
        <dt className="text-muted">Onde se configura</dt>
        <dd className="text-ink">
          {entry.configGrain ?? "—"}
          {path && (
            <>
              {" "}
              <Link to={path} className="text-accent-ink underline">
                Abrir
              </Link>
            </>
          )}
        </dd>
      </dl>
      {entry.blockedReason ? (
        <p className="mt-2 rounded-md border border-line bg-surface-2 p-2 text-caption text-ink">{entry.blockedReason}</p>
      ) : entry.globalProcessNote ? (
        <p className="mt-2 rounded-md border border-warning p-2 text-caption text-ink">{entry.globalProcessNote}</p>
      ) : null}
      <p className="mt-2 text-caption text-muted" data-activity="">
        {activityLine(entry, now)}
        {entry.stateReason ? ` ${entry.stateReason}` : ""}
      </p>
      {entry.scope === "account" && <AccountTable entry={entry} totp={totp} now={now} />}
      <LeftOutNote count={entry.accountsLeftOut} />
      {entry.scope === "consultancy" && entry.togglable && <ConsultancySwitch entry={entry} totp={totp} />}
    </Card>
  );
}

export function AuditPanel({ accountId, accountName, totp }: { accountId: string; accountName: string; totp: boolean }) {
  const automations = useQuery(automationsQuery(accountId));
  const now = useNow();
  return (
    <section aria-labelledby="painel-auditoria" className="flex flex-col gap-3" data-audit-panel="">
      <h2 id="painel-auditoria" className="text-heading text-ink">
        Painel de auditoria
      </h2>
      <p className="text-body text-muted">{`Tudo que o Quorvane faz sozinho para ${accountName} — o que faz cada uma agir, onde você mexe nela, e quantas vezes ela já agiu.`}</p>
      <QueryState
        query={automations}
        isEmpty={(data) => data.rows.length === 0 && data.leftOut === 0}
        loadingLabel="Carregando as automações…"
        emptyTitle="Nenhuma automação registrada"
      >
        {({ rows: entries, leftOut }) => {
          const categories = [...new Set(entries.map((e) => e.category))];
          const groups = categories.map((category) => (
            <div key={category} className="flex flex-col gap-2" data-category={category}>
              <h3 className="text-label text-muted uppercase">{CATEGORIES[category] ?? category}</h3>
              {entries
                .filter((e) => e.category === category)
                .map((e) => (
                  <Entry key={e.key} entry={e} totp={totp} now={now} />
                ))}
            </div>
          ));
          return (
            <>
              {groups}
              <LeftOutNote count={leftOut} />
            </>
          );
        }}
      </QueryState>
    </section>
  );
}
