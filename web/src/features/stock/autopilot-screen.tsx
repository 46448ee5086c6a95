// "Autopiloto": whether the stock autopilot really works for the selected account: its reaction to
// sales, its last pass, its switch and breaker, a batch switch-on, its activity, account failures
// and the listings it stopped touching.
import { useMutation, useQueries, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { formatDateTime } from "@/ui/format/dates";
import { formatCount } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle, LoadErrorCard, SectionCard, UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  ACCOUNT_FAILURES,
  accountFailures,
  accountSentence,
  activityCell,
  BATCH_CAP,
  BREAKER_KINDS,
  checkedExclusion,
  exclusionText,
  listExclusion,
  platformLine,
  productsOff,
  runSentence,
  runSignal,
  saleReaction,
  STATUSES,
  toggleCapped,
  TRIGGERS,
  type Exclusion,
  type Summary,
} from "./autopilot-rules";
import { stockKeys } from "./keys";
import type { Product } from "./records";
import { StockScreen, useTotpEnabled } from "./stock-frame";
import { actionsQuery, autopilotQuery, batchLinksQuery, productLinksQuery, productsQuery, summaryQuery } from "./stock-queries";
import { dashOr, plural } from "./counting";

export const AUTOPILOT_NEEDS_2FA =
  "O piloto ligado reduz o estoque dos anúncios do cliente sem um clique humano: só dá para ligar ou destravar numa sessão confirmada com verificação em duas etapas (2FA).";

function SaleReaction({ summary }: { summary: Summary }) {
  const reaction = saleReaction(summary.groups.rows, new Date());
  return (
    <Card kind="grade" signal={reaction.never ? "vaiExigirAcao" : "voltouAoNormal"} data-sale-reaction="">
      <CardTitle>Reação a venda</CardTitle>
      <p className={reaction.never ? "text-body text-warning" : "text-body text-positive"}>{reaction.text}</p>
      {reaction.never && <p className="text-caption text-muted">Isto olha o histórico completo: nenhum filtro de período esconde uma redução por venda.</p>}
      <LeftOutNote count={summary.groups.leftOut} />
    </Card>
  );
}

function LastRunCard({ summary }: { summary: Summary }) {
  const run = summary.lastRun;
  if (!run) return <UnmeasuredState title="Não sabemos quando o piloto passou por aqui" reason="Nenhuma passada foi registrada — diferente de uma passada que rodou e não teve o que fazer." />;
  return (
    <Card kind="grade" signal={runSignal(run)} data-last-run="">
      <CardTitle>Última passada do piloto</CardTitle>
      <p className="text-body text-ink">{runSentence(run, new Date())}</p>
      <p className="text-caption text-muted">
        {"Vínculos avaliados nesta conta: "}
        <span className="font-mono text-ink">{run.thisAccount?.linksEvaluated == null ? "não medido" : formatCount(run.thisAccount.linksEvaluated)}</span>
      </p>
      <p className="text-body text-ink">{accountSentence(run)}</p>
      {run.errorMessage && <p className="text-body text-negative">{run.errorMessage}</p>}
      <p className="text-caption text-muted">{platformLine(run.totals)}</p>
    </Card>
  );
}

function AccountSwitch({ accountId }: { accountId: string }) {
  const client = useQueryClient();
  const totp = useTotpEnabled();
  const autopilot = useQuery(autopilotQuery(accountId));
  const update = useMutation({
    mutationFn: (body: { enabled: boolean } | { clearTrip: true }) => panelApi.updateStockAutopilot(accountId, body),
    meta: { errorSubject: "Piloto automático de estoque" },
    onSettled: () => client.invalidateQueries({ queryKey: stockKeys.autopilot(accountId) }),
  });
  return (
    <SectionCard title="Piloto automático de redução de estoque">
      <QueryState query={autopilot} loadingLabel="Lendo o interruptor da conta…" emptyTitle="Sem leitura do interruptor">
        {(a) => {
          const kind = a.trippedKind !== null && Object.hasOwn(BREAKER_KINDS, a.trippedKind) ? BREAKER_KINDS[a.trippedKind] : undefined;
          // A switch whose state did not come is shown as unknown and cannot be flipped.
          const known = a.enabled !== null;
          return (
            <div className="flex flex-col gap-2" data-account-switch="">
              <p className="text-body text-ink">{`Só reduz. Nunca sobe estoque sozinho, nunca escreve em Full. Teto: ${dashOr(a.maxActionsPerHour)} reduções por hora.`}</p>
              <div className="flex flex-wrap items-center gap-3">
                <StatusBadge tone={a.enabled ? "positive" : "neutral"}>{known ? (a.enabled ? "Ligado" : "Desligado") : "—"}</StatusBadge>
                <label className="flex items-center gap-2 text-body text-ink">
                  <input
                    type="checkbox"
                    checked={a.enabled === true}
                    disabled={!known || update.isPending || (!a.enabled && !totp)}
                    onChange={(e) => update.mutate({ enabled: e.target.checked })}
                  />
                  Piloto automático de estoque
                </label>
              </div>
              {!totp && <p className="text-caption text-muted">{AUTOPILOT_NEEDS_2FA}</p>}
              {a.trippedAt && (
                <div className="flex flex-col gap-2 border-l-2 border-l-negative pl-3" data-breaker="">
                  <StatusBadge tone="negative">{`Disjuntor acionado${kind ? `: ${kind.label}` : ""}`}</StatusBadge>
                  {kind && <p className="text-body text-ink">{kind.guidance}</p>}
                  {a.trippedReason && <p className="text-caption text-muted">{a.trippedReason}</p>}
                  <div>
                    {/* Unlocking re-arms a pilot that acts alone: it takes the same 2FA session as switching on. */}
                    <Button size="sm" variant="destructive" disabled={update.isPending || !totp} onClick={() => update.mutate({ clearTrip: true })}>
                      Destravar
                    </Button>
                  </div>
                </div>
              )}
            </div>
          );
        }}
      </QueryState>
    </SectionCard>
  );
}

function BatchDialog({ accountId, products, onClose }: { accountId: string; products: Product[]; onClose: (ran: boolean) => void }) {
  const client = useQueryClient();
  const autopilot = useQuery(autopilotQuery(accountId));
  const checks = useQueries({ queries: products.map((p) => batchLinksQuery(p.id)) });
  const [result, setResult] = useState<{ ok: number; total: number; failures: { sku: string; message: string }[] } | null>(null);
  const checking = checks.some((c) => c.isPending);
  const verdicts = products.map((p, i) => {
    const check = checks[i];
    return { product: p, exclusion: checking ? null : checkedExclusion(check.isError ? null : (check.data?.rows ?? null), check.data?.leftOut) };
  });
  const included = verdicts.filter((v) => v.exclusion === null).map((v) => v.product);
  const excluded = verdicts.filter((v): v is { product: Product; exclusion: Exclusion } => v.exclusion !== null);
  const run = useMutation({
    mutationFn: async () => {
      const failures: { sku: string; message: string }[] = [];
      let ok = 0;
      // One after another, so every failure is recorded against its product.
      for (const p of included) {
        try {
          await panelApi.updateProduct(p.id, { autopilotEnabled: true });
          ok += 1;
        } catch (error) {
          failures.push({ sku: p.sku, message: toApiError(error).message });
        }
      }
      return { ok, total: included.length, failures };
    },
    meta: { errorHandledLocally: true },
    onSuccess: (r) => setResult(r),
    onSettled: () => client.invalidateQueries({ queryKey: stockKeys.products(accountId) }),
  });
  const close = () => onClose(result !== null);
  return (
    <ModalDialog
      open
      onClose={close}
      closable={!run.isPending}
      title="Ligar o piloto de estoque em lote"
      description="O que vai acontecer com cada produto selecionado, antes de qualquer escrita."
      dataAttributes={{ "data-batch-dialog": "" }}
      actions={
        result ? (
          <Button onClick={close}>Fechar</Button>
        ) : (
          <>
            <Button variant="ghost" onClick={close} disabled={run.isPending}>
              Cancelar
            </Button>
            <Button onClick={() => run.mutate()} disabled={checking || run.isPending || included.length === 0}>
              {run.isPending ? "Ligando…" : `Confirmar e ligar em ${included.length} ${plural(included.length, "produto", "produtos")}`}
            </Button>
          </>
        )
      }
    >
      {checking ? (
        <p role="status" className="text-body text-muted">{`Conferindo os anúncios de ${products.length} ${plural(products.length, "produto", "produtos")}…`}</p>
      ) : result ? (
        <div className="flex flex-col gap-2" data-batch-result="">
          <p className="text-body text-ink">{`Piloto ligado em ${result.ok} de ${result.total} ${plural(result.total, "produto", "produtos")}.`}</p>
          <ul>
            {result.failures.map((f) => (
              <li key={f.sku} className="text-caption text-negative">{`${f.sku} — ${f.message}`}</li>
            ))}
          </ul>
        </div>
      ) : (
        <div className="flex flex-col gap-2">
          <p className="text-body text-ink">
            {`O piloto será LIGADO em ${included.length} de ${products.length} ${plural(products.length, "produto selecionado", "produtos selecionados")}.`}{" "}
            A partir daí ele reduz sozinho o estoque desses anúncios — só reduz, nunca em Full.
          </p>
          {excluded.length > 0 && (
            <div data-batch-excluded="">
              <p className="text-body text-ink">{`${excluded.length} ${plural(excluded.length, "fica", "ficam")} de fora:`}</p>
              <ul>
                {excluded.map((v) => (
                  <li key={v.product.id} className="text-caption text-warning">{`${v.product.sku} — ${exclusionText(v.exclusion, v.product)}`}</li>
                ))}
              </ul>
            </div>
          )}
          {autopilot.isError ? (
            <p className="text-caption text-warning">Não deu para ler o interruptor da conta agora — não dá para afirmar aqui se o motor está ativo.</p>
          ) : autopilot.data?.enabled === false ? (
            <p className="text-caption text-warning">O interruptor da conta está desligado: ligar o piloto por produto não faz nada até o interruptor da conta ser ligado acima.</p>
          ) : null}
          {autopilot.data?.trippedAt && (
            <p className="text-caption text-negative">O disjuntor está acionado: o piloto não age até ser destravado acima, e ligar aqui não destrava.</p>
          )}
        </div>
      )}
    </ModalDialog>
  );
}

function BatchSwitch({ accountId }: { accountId: string }) {
  const products = useQuery(productsQuery(accountId));
  const totp = useTotpEnabled();
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [dialog, setDialog] = useState(false);
  return (
    <SectionCard title="Ligar o piloto em vários produtos">
      <QueryState
        query={products}
        loadingLabel="Carregando produtos…"
        emptyTitle="Nenhum produto com o piloto desligado"
        emptyDescription="Cadastre produtos no estoque mestre em Depósito para poder ligar o piloto neles."
        isEmpty={(d) => d.rows.length === 0}
      >
        {({ rows: all }) => {
          const off = productsOff(all);
          const on = all.length - off.length;
          if (off.length === 0) {
            return (
              <div data-state="empty">
                <p className="text-heading text-ink">Nenhum produto com o piloto desligado</p>
                <p className="text-body text-muted">{`Os ${on} ${plural(on, "produto", "produtos")} desta conta já estão com o piloto ligado.`}</p>
              </div>
            );
          }
          const picked = off.filter((p) => selected.has(p.id));
          return (
            <div className="flex flex-col gap-2" data-batch="">
              {!totp && <p className="text-caption text-muted">{AUTOPILOT_NEEDS_2FA}</p>}
              <ul className="flex flex-col">
                {off.map((p) => {
                  const exclusion = listExclusion(p);
                  return (
                    <li key={p.id} className="flex flex-wrap items-center gap-3 border-b border-line py-2 last:border-b-0" data-batch-product={p.sku}>
                      <input
                        type="checkbox"
                        aria-label={`Ligar o piloto em ${p.sku}`}
                        checked={selected.has(p.id)}
                        disabled={exclusion !== null || !totp}
                        onChange={() => setSelected((current) => toggleCapped(current, p.id))}
                      />
                      <span className="font-mono text-body text-ink">{p.sku}</span>
                      <span className="text-caption text-muted">{p.name ?? ""}</span>
                      {exclusion ? (
                        <span className="flex flex-col">
                          <StatusBadge tone="warning">Fora do lote</StatusBadge>
                          <span className="text-caption text-muted">{exclusionText(exclusion, p)}</span>
                        </span>
                      ) : (
                        <span className="font-mono text-caption text-muted">{`${dashOr(p.confirmedLinks)} ${plural(p.confirmedLinks ?? 0, "anúncio confirmado", "anúncios confirmados")} · saldo ${formatCount(p.quantityOnHand)}`}</span>
                      )}
                    </li>
                  );
                })}
              </ul>
              {selected.size >= BATCH_CAP && (
                <p className="text-caption text-warning">O lote vai até 50 produtos por vez, porque a prévia confere anúncio por anúncio antes de aplicar.</p>
              )}
              <div className="flex flex-wrap items-center justify-between gap-2 border-t border-line pt-2" data-batch-footer="">
                <span className="font-mono text-caption text-muted">
                  {picked.length > 0
                    ? `${picked.length} de ${off.length} ${plural(off.length, "produto selecionado", "produtos selecionados")} para ligar o piloto`
                    : `${off.length} ${plural(off.length, "produto", "produtos")} com o piloto desligado${on > 0 ? ` · ${on} já com o piloto ligado` : ""}`}
                </span>
                <span className="flex gap-2">
                  {picked.length > 0 && (
                    <Button size="sm" variant="ghost" onClick={() => setSelected(new Set())}>
                      Remover seleção
                    </Button>
                  )}
                  <Button size="sm" disabled={picked.length === 0 || !totp} onClick={() => setDialog(true)}>
                    {`Ligar piloto em ${picked.length} ${plural(picked.length, "produto", "produtos")}`}
                  </Button>
                </span>
              </div>
              {dialog && (
                <BatchDialog
                  accountId={accountId}
                  products={picked}
                  onClose={(ran) => {
                    setDialog(false);
                    if (ran) setSelected(new Set());
                  }}
                />
              )}
            </div>
          );
        }}
      </QueryState>
      <LeftOutNote count={products.data?.leftOut ?? 0} />
    </SectionCard>
  );
}

function ActivityTable({ title, description, summary }: { title: string; description: string; summary: Summary }) {
  const now = new Date();
  return (
    <SectionCard title={title}>
      <p className="mb-2 text-caption text-muted">{description}</p>
      <div className="overflow-x-auto" tabIndex={0}>
        <table className="w-full text-body" data-activity={title}>
          <thead>
            <tr className="border-b border-line text-left text-label text-muted uppercase">
              <th scope="col" className="px-2 py-1">
                Origem da ação
              </th>
              {STATUSES.map((s) => (
                <th key={s.value} scope="col" className="px-2 py-1">
                  {s.label}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {TRIGGERS.map((t) => (
              <tr key={t.value} className="border-b border-line last:border-b-0" data-trigger={t.value}>
                <th scope="row" className="px-2 py-1 text-left font-normal">
                  {t.label}
                </th>
                {STATUSES.map((s) => (
                  <td key={s.value} className="px-2 py-1 font-mono text-caption">
                    {activityCell(summary.groups.rows, t.value, s.value, now)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="mt-2 text-caption text-muted">Cada falha registrada pode ter interrompido a avaliação de vários vínculos de uma vez — não é contagem de itens.</p>
      <LeftOutNote count={summary.groups.leftOut} />
    </SectionCard>
  );
}

function AccountFailures({ accountId }: { accountId: string }) {
  const actions = useQuery(actionsQuery(accountId));
  return (
    <SectionCard title="Falhas de conta registradas">
      <QueryState query={actions} loadingLabel="Carregando registros…" emptyTitle="Sem registros" isEmpty={() => false}>
        {({ rows, leftOut }) => {
          const failures = accountFailures(rows);
          if (failures.length === 0) {
            return (
              <>
                <p className="text-body text-muted">Nenhuma falha de conexão ou de permissão nos registros recentes.</p>
                <LeftOutNote count={leftOut} />
              </>
            );
          }
          return (
            <div className="flex flex-col gap-2" data-account-failures="">
              <p className="text-body text-ink">{`${failures.length} ${plural(failures.length, "falha registrada", "falhas registradas")} — cada uma pode ter parado a passada inteira nesta conta; não é contagem de itens.`}</p>
              <ul>
                {failures.map((f) => (
                  <li key={f.id} className="flex flex-wrap items-center gap-3 py-1">
                    <StatusBadge tone="negative">{ACCOUNT_FAILURES[f.skip_reason]}</StatusBadge>
                    <span className="font-mono text-caption text-muted">{formatDateTime(f.created_at)}</span>
                    <span className="text-caption text-ink">{f.error_message ?? ACCOUNT_FAILURES[f.skip_reason]}</span>
                  </li>
                ))}
              </ul>
              <LeftOutNote count={leftOut} />
            </div>
          );
        }}
      </QueryState>
    </SectionCard>
  );
}

function BlockedItems({ accountId }: { accountId: string }) {
  const products = useQuery(productsQuery(accountId));
  const blocked = (products.data?.rows ?? []).filter((p) => (p.blockedLinks ?? 0) > 0);
  const links = useQueries({ queries: blocked.map((p) => productLinksQuery(p.id)) });
  if (blocked.length === 0) return null;
  return (
    <SectionCard title="Itens travados">
      <p className="mb-2 text-body text-muted">
        O Mercado Livre recusa alterações nestes anúncios (o comum é uma oferta em andamento) e o piloto parou de tentar.
      </p>
      <ul className="flex flex-col gap-2" data-blocked-items="">
        {blocked.map((p, i) => {
          const q = links[i];
          if (q.isError) return <li key={p.id}><LoadErrorCard error={q.error} bare /></li>;
          return (q.data?.rows ?? []).map((l) => (
            <li key={`${p.id}-${l.external_listing_id}`} className="flex flex-col gap-1" data-blocked={l.external_listing_id}>
              <span className="flex flex-wrap items-center gap-3">
                <StatusBadge tone="negative">Travado — parado de propósito</StatusBadge>
                <span className="font-mono text-caption text-ink">{l.external_listing_id}</span>
                <span className="font-mono text-caption text-muted">{`SKU ${p.sku}`}</span>
              </span>
              <span className="text-caption text-ink">
                {l.block_reason ?? "O Mercado Livre recusa esta alteração de forma permanente."}
                {" O piloto não tenta de novo até alguém revisar — diferente de uma falha comum, que tenta de novo sozinha."}
              </span>
            </li>
          ));
        })}
      </ul>
      <LeftOutNote count={links.reduce((n, q) => n + (q.data?.leftOut ?? 0), 0)} />
    </SectionCard>
  );
}

function AutopilotBody({ accountId }: { accountId: string }) {
  const all = useQuery(summaryQuery(accountId, "all"));
  const recent = useQuery(summaryQuery(accountId, "recent"));
  return (
    <>
      <QueryState query={all} loadingLabel="Lendo o histórico do piloto…" emptyTitle="Sem leitura">
        {(summary) => <SaleReaction summary={summary} />}
      </QueryState>
      <QueryState query={recent} loadingLabel="Lendo a última passada…" emptyTitle="Sem leitura">
        {(summary) => <LastRunCard summary={summary} />}
      </QueryState>
      <AccountSwitch accountId={accountId} />
      <BatchSwitch accountId={accountId} />
      <QueryState query={recent} loadingLabel="Lendo a atividade recente…" emptyTitle="Sem leitura">
        {(summary) => {
          const d = summary.windowDays;
          return <ActivityTable title={`Atividade recente (últimos ${dashOr(d)} ${plural(d ?? 0, "dia", "dias")})`} description="O que está acontecendo agora — só dentro desta janela." summary={summary} />;
        }}
      </QueryState>
      <QueryState query={all} loadingLabel="Lendo o histórico completo…" emptyTitle="Sem leitura">
        {(summary) => (
          <ActivityTable
            title="Histórico completo"
            description="Desde o início dos registros — inclui atividade antiga já resolvida. Não é 'agora', é 'já aconteceu'."
            summary={summary}
          />
        )}
      </QueryState>
      <AccountFailures accountId={accountId} />
      <BlockedItems accountId={accountId} />
    </>
  );
}

export function AutopilotScreen() {
  return (
    <StockScreen
      screen="inventory-autopiloto"
      title="Autopiloto"
      description="O piloto automático de redução de estoque está funcionando de verdade? E se travou, o que fazer."
      noAccountText="Conecte uma conta do Mercado Livre para acompanhar o piloto automático de estoque."
    >
      {(accountId) => <AutopilotBody accountId={accountId} />}
    </StockScreen>
  );
}
