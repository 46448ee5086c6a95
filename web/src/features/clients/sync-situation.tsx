// "Situação da sincronização": three tiles from the account list, and for owners and
// administrators the operational notifications and the server's technical diagnosis.
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { accountDisplayName, type Account } from "@/domain/accounts/vocabulary";
import { dateTimeText } from "@/domain/labels/date-time";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Diagnostics, SyncCenter } from "./clients-answers";
import { diagnosticsQuery, notificationsQuery } from "./clients-queries";
import {
  accountsNeedingAttention,
  ATTENTION_SHOWN,
  happeningNowText,
  INTEGRATIONS,
  limiterLine,
  readLimiter,
  runCountText,
  runsAgeText,
  runStatus,
  runWhen,
  severityOf,
  uptimeText,
} from "./sync-situation-rules";

const messageOf = (error: unknown) => toApiError(error).message;

function Tile({ title, children, name }: { title: string; children: React.ReactNode; name: string }) {
  return (
    <Card kind="grade" density="compact" data-tile={name} className="flex flex-col gap-1">
      <h3 className="text-label text-muted uppercase">{title}</h3>
      {children}
    </Card>
  );
}

function Tiles({ accounts }: { accounts: UseQueryResult<Account[]> }) {
  const list = accounts.data;
  const attention = list ? accountsNeedingAttention(list, new Date()) : [];
  return (
    <div className="grid gap-3 md:grid-cols-3">
      <Tile title="Contas conectadas" name="conectadas">
        <p className="font-mono text-numeric-lg text-ink">{list ? list.length : "—"}</p>
      </Tile>
      <Tile title="Precisam de atenção" name="atencao">
        <p className={cx("font-mono text-numeric-lg", attention.length > 0 ? "text-warning" : "text-ink")}>{list ? attention.length : "—"}</p>
        {list && attention.length === 0 && <p className="text-caption text-muted">Tudo em dia.</p>}
        {attention.length > 0 && (
          <ul className="flex flex-col gap-0.5 text-caption">
            {attention.slice(0, ATTENTION_SHOWN).map(({ account, reason }) => (
              <li key={account.id}>
                <Link to={`/clientes/${encodeURIComponent(account.id)}`} className="text-accent-ink underline">
                  {accountDisplayName(account)}
                </Link>
                {` · ${reason}`}
              </li>
            ))}
            {attention.length > ATTENTION_SHOWN && <li className="text-muted">{`e mais ${attention.length - ATTENTION_SHOWN}`}</li>}
          </ul>
        )}
      </Tile>
      <Tile title="O que está acontecendo agora" name="agora">
        <p className="text-body text-ink">{list ? happeningNowText(list) : "Carregando…"}</p>
      </Tile>
    </div>
  );
}

function Notifications() {
  const notifications = useQuery(notificationsQuery(true));
  const items = notifications.data?.rows ?? [];
  return (
    <Card kind="pagina" density="compact" data-notifications="" className="flex flex-col gap-2">
      <h3 className="flex items-center gap-2 text-heading text-ink">
        Notificações operacionais
        {items.length > 0 && <StatusBadge tone="warning">{items.length}</StatusBadge>}
      </h3>
      {notifications.isPending ? (
        <p className="text-caption text-muted">Carregando…</p>
      ) : notifications.isError ? (
        <p className="text-caption text-negative">{`Não foi possível carregar as notificações (${messageOf(notifications.error)}).`}</p>
      ) : items.length === 0 ? (
        <p className="text-caption text-muted">Nenhuma notificação operacional no momento.</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {items.map((n, i) => {
            const severity = severityOf(n.severity);
            return (
              <li key={n.id ?? i} data-notification={n.id} className="flex flex-wrap items-baseline gap-2 text-caption">
                <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>
                <span className="font-semibold text-ink">{n.title}</span>
                <span className="text-ink">{n.message}</span>
                <span className="font-mono text-muted">{dateTimeText(n.createdAt) ?? "—"}</span>
              </li>
            );
          })}
        </ul>
      )}
      <LeftOutNote count={notifications.data?.leftOut ?? 0} />
    </Card>
  );
}

function Fact({ label, value }: { label: string; value: React.ReactNode }) {
  return (
    <div className="contents">
      <dt className="text-muted">{label}</dt>
      <dd className="font-mono text-ink">{value}</dd>
    </div>
  );
}

function RecentRuns({ syncCenter }: { syncCenter: UseQueryResult<SyncCenter> }) {
  if (syncCenter.isPending) return <p className="text-caption text-muted">Carregando…</p>;
  if (syncCenter.isError) return <p className="text-caption text-negative">{`Detalhe de execuções indisponível (${messageOf(syncCenter.error)}).`}</p>;
  const runs = syncCenter.data.recentRuns.rows;
  const leftOut = <LeftOutNote count={syncCenter.data.recentRuns.leftOut} />;
  if (runs.length === 0) {
    return (
      <>
        <p className="text-caption text-muted">
          Nenhuma execução de sincronização registrada nas contas que você enxerga. Lista vazia aqui não é falha: é ausência de execução para mostrar.
        </p>
        {leftOut}
      </>
    );
  }
  const age = runsAgeText(runs, Date.now());
  return (
    <div className="flex flex-col gap-2">
      <p data-runs-line="" data-stale={age.stale ? "true" : "false"} className={cx("text-caption", age.stale ? "text-warning" : "text-ink")}>
        {`${runCountText(runs.length)} ${age.text}`}
      </p>
      <div className="overflow-x-auto">
        <table className="w-full text-caption" data-recent-runs="">
          <thead>
            <tr className="text-left text-muted">
              <th className="py-1 pr-3 font-normal">Conta</th>
              <th className="py-1 pr-3 font-normal">Etapa</th>
              <th className="py-1 pr-3 font-normal">Status</th>
              <th className="py-1 pr-3 font-normal">Progresso</th>
              <th className="py-1 font-normal">Quando</th>
            </tr>
          </thead>
          <tbody>
            {runs.map((run, i) => {
              const status = runStatus(run.status);
              return (
                <tr key={run.id ?? i} className="border-t border-line">
                  <td className="py-1 pr-3 text-ink">{run.accountName ?? "—"}</td>
                  <td className="py-1 pr-3 text-ink">{run.stageLabel ?? "—"}</td>
                  <td className="py-1 pr-3">
                    <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
                  </td>
                  <td className="py-1 pr-3 font-mono">{typeof run.progress === "number" ? `${Math.round(run.progress)}%` : "—"}</td>
                  <td className="py-1 font-mono">{dateTimeText(runWhen(run)) ?? "—"}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {leftOut}
    </div>
  );
}

function DiagnosisBody({ data }: { data: Diagnostics }) {
  const limiter = readLimiter(data.meliRateLimit);
  const integrations = data.integrations;
  return (
    <div className="flex flex-col gap-4">
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-caption">
        <Fact label="Ambiente" value={data.application?.environment ?? "—"} />
        <Fact label="Versão" value={data.application?.version ?? "—"} />
        <Fact label="Banco" value={`${data.database?.status ?? "—"} · ${data.database?.latencyMs ?? "—"} ms`} />
        <Fact label="Ativo há" value={typeof data.application?.uptimeSeconds === "number" ? uptimeText(data.application.uptimeSeconds) : "—"} />
      </dl>
      <section className="flex flex-col gap-1" data-limiter="">
        <h4 className="text-label text-muted uppercase">Fila MELI e limitador</h4>
        <ul className="text-caption">
          {limiter.families.map((f) => (
            <li key={f.family}>
              <span className="text-ink">{f.label}</span> <span className="font-mono text-muted">{f.text}</span>
            </li>
          ))}
        </ul>
        <p className="text-caption text-ink">{limiterLine(data.meliRateLimit, limiter, dateTimeText(data.meliRateLimit?.lastRateLimitedAt))}</p>
      </section>
      <section className="flex flex-col gap-1" data-integrations="">
        <h4 className="text-label text-muted uppercase">Integrações</h4>
        <ul className="flex flex-col gap-1 text-caption">
          {INTEGRATIONS.map(([key, label]) => {
            const on = integrations?.[key] === true;
            return (
              <li key={key} data-integration={key} className="flex flex-wrap items-center gap-2">
                <span className="text-ink">{label}</span>
                <StatusBadge tone={on ? "positive" : "neutral"}>{on ? "Ativo" : "Desativado"}</StatusBadge>
                {key === "mcpEnabled" && on && <span className="text-muted">{`Autenticação: ${integrations?.mcpAuthentication ?? "—"}`}</span>}
              </li>
            );
          })}
        </ul>
      </section>
      {data.warnings.rows.length + data.warnings.leftOut > 0 && (
        <section className="flex flex-col gap-1" data-warnings="">
          <h4 className="text-label text-muted uppercase">Avisos de infraestrutura</h4>
          <ul className="flex flex-col gap-1 text-caption">
            {data.warnings.rows.map((w, i) => {
              const severity = severityOf(w.severity);
              return (
                <li key={i} className="flex items-center gap-2">
                  <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>
                  <span className="text-ink">{w.message ?? "—"}</span>
                </li>
              );
            })}
          </ul>
          <LeftOutNote count={data.warnings.leftOut} />
        </section>
      )}
      <section className="flex flex-col gap-1">
        <h4 className="text-label text-muted uppercase">Importador local</h4>
        <p className="text-caption text-ink">
          Não aplicável por esta rota: o Quorvane Desktop roda na máquina do consultor e não reporta status pelo diagnóstico do servidor.
        </p>
      </section>
    </div>
  );
}

function Diagnosis({ syncCenter }: { syncCenter: UseQueryResult<SyncCenter> }) {
  const diagnostics = useQuery(diagnosticsQuery(true));
  const data = diagnostics.data;
  const cooldown = data ? readLimiter(data.meliRateLimit).cooldownSeconds : 0;
  return (
    <details className="rounded-lg border border-line bg-surface p-4" data-diagnosis="">
      <summary className="flex cursor-pointer flex-wrap items-center gap-2 text-heading text-ink">
        Diagnóstico técnico
        {data && <StatusBadge tone={data.status === "ok" ? "positive" : "negative"}>{data.status === "ok" ? "Operacional" : "Degradado"}</StatusBadge>}
        {cooldown > 0 && <StatusBadge tone="warning">{`Cooldown MELI ${cooldown}s`}</StatusBadge>}
      </summary>
      <div className="mt-3 flex flex-col gap-4">
        {diagnostics.isPending ? (
          <p className="text-caption text-muted">Carregando diagnóstico…</p>
        ) : diagnostics.isError ? (
          <p className="text-caption text-negative">{`Não foi possível carregar o diagnóstico técnico (${messageOf(diagnostics.error)}).`}</p>
        ) : (
          <DiagnosisBody data={diagnostics.data} />
        )}
        <section className="flex flex-col gap-1" data-runs="">
          <h4 className="text-label text-muted uppercase">Execuções recentes de sincronização</h4>
          <RecentRuns syncCenter={syncCenter} />
        </section>
      </div>
    </details>
  );
}

export function SyncSituation({
  accounts,
  syncCenter,
  managing,
}: {
  accounts: UseQueryResult<Account[]>;
  syncCenter: UseQueryResult<SyncCenter>;
  managing: boolean;
}) {
  return (
    <section aria-labelledby="situacao-sincronizacao" className="flex flex-col gap-3" data-sync-situation="">
      <h2 id="situacao-sincronizacao" className="text-heading text-ink">
        Situação da sincronização
      </h2>
      <SectionBoundary>
        <Tiles accounts={accounts} />
      </SectionBoundary>
      {managing && (
        <>
          <SectionBoundary>
            <Notifications />
          </SectionBoundary>
          <SectionBoundary>
            <Diagnosis syncCenter={syncCenter} />
          </SectionBoundary>
        </>
      )}
    </section>
  );
}
