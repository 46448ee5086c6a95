// "Plano e cobrança": the plan, the month's AI consumption, the bill, a plan change, the Asaas
// invoices and the cancellation of the recurring charge.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { openExternalUrl } from "@/api/external";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { formatMoney } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { OverviewShape } from "./billing-answers";
import { billingInvoicesQuery, billingOverviewQuery, billingPlansQuery } from "./billing-queries";
import {
  accessSentence,
  accountsAllowanceText,
  billingStatus,
  centsToReais,
  consumption,
  cycleText,
  dayText,
  invoiceStatus,
  isCancelled,
  methodText,
  monthlyPix,
  planOffer,
  type BillingOverview,
  type Invoice,
  type Plan,
} from "./billing-rules";
import { billingKeys } from "./keys";

const reais = (cents: number | null) => (cents === null ? "—" : formatMoney(centsToReais(cents)));
const count = (n: number | null) => (n === null ? "—" : String(n));

function WriteError({ error }: { error: unknown }) {
  return (
    <p role="alert" className="text-body text-negative">
      {toApiError(error).message}
    </p>
  );
}

function ConsumptionCard({ overview }: { overview: BillingOverview }) {
  const spend = overview.aiSpend;
  const { percent, tone, chatShare } = consumption(spend);
  const resets = dayText(spend.resetsAt);
  return (
    <Card data-consumption="" aria-labelledby="consumo-ia">
      <div className="flex items-center justify-between gap-3">
        <h2 id="consumo-ia" className="text-heading text-ink">
          Consumo de IA este mês
        </h2>
        <span data-consumption-tone={tone}>
          <StatusBadge tone={tone}>{`${percent}% da franquia`}</StatusBadge>
        </span>
      </div>
      <p className="mt-1 text-body text-muted">
        A franquia mensal é dividida entre o chat do desktop e a análise automática (assistente do WhatsApp e otimização do conteúdo dos anúncios).
      </p>
      <p className="mt-3 font-mono text-numeric text-ink">{`${reais(spend.totalBrlCents)} de ${reais(spend.limitBrlCents)}`}</p>
      <div
        role="meter"
        aria-label="Percentual da franquia mensal de IA já consumido"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        className="mt-2 h-2 w-full overflow-hidden rounded bg-line"
      >
        <div className="flex h-full" style={{ width: `${percent}%` }}>
          <div className="h-full bg-accent" style={{ width: `${chatShare}%` }} />
          <div className="h-full flex-1 bg-accent opacity-40" />
        </div>
      </div>
      <dl className="mt-2 flex gap-6 text-caption text-muted">
        <div className="flex gap-1">
          <dt>Chat</dt>
          <dd className="font-mono">{reais(spend.chatBrlCents)}</dd>
        </div>
        <div className="flex gap-1">
          <dt>Análise automática</dt>
          <dd className="font-mono">{reais(spend.automaticBrlCents)}</dd>
        </div>
      </dl>
      <p className="mt-2 text-body text-ink">
        {spend.remainingBrlCents === null || spend.remainingBrlCents > 0
          ? `Restam ${reais(spend.remainingBrlCents)} até o teto do mês — reseta em ${resets}.`
          : `Teto do mês já atingido — reseta em ${resets}.`}
      </p>
      {!spend.enabled && (
        <p className="mt-1 text-caption text-muted">Cota de interação desativada neste ambiente — os números acima são informativos, nada é bloqueado agora.</p>
      )}
    </Card>
  );
}

function PlanCard({ overview }: { overview: BillingOverview }) {
  const status = billingStatus(overview.billingStatus);
  const { bill } = overview;
  return (
    <Card data-plan="" aria-labelledby="plano-atual">
      <div className="flex items-center justify-between gap-3">
        <h2 id="plano-atual" className="text-heading text-ink">
          {overview.planLabel}
        </h2>
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
      </div>
      <p className="mt-1 text-body text-muted">
        {`${cycleText(overview.billingCycle)} · ${methodText(overview.paymentMethod)}`}
        {overview.currentPeriodEnd && ` · próxima cobrança em ${dayText(overview.currentPeriodEnd)}`}
      </p>
      {overview.billingStatus === "past_due" && overview.graceUntil && (
        <p className="mt-2 text-body text-warning">{`Pagamento em atraso. Tolerância até ${dayText(overview.graceUntil)} antes da suspensão.`}</p>
      )}
      <dl className="mt-3 grid grid-cols-[auto_1fr] gap-x-6 gap-y-1 text-body">
        <dt className="text-muted">Mensalidade</dt>
        <dd className="font-mono text-ink">{reais(bill.fixedBrlCents)}</dd>
        <dt className="text-muted">Contas conectadas</dt>
        <dd className="text-ink">
          {`${count(bill.activeAccounts)} de ${count(bill.includedAccounts)} incluídas`}
          {(bill.extraAccounts ?? 0) > 0 && ` (+${bill.extraAccounts} extra)`}
        </dd>
        {(bill.extraAccounts ?? 0) > 0 && (
          <>
            <dt className="text-muted">Contas extras</dt>
            <dd className="font-mono text-ink">{reais(bill.extraAccountsBrlCents)}</dd>
          </>
        )}
        <dt className="text-muted">Total do mês</dt>
        <dd className="font-mono text-ink">{reais(bill.totalBrlCents)}</dd>
      </dl>
    </Card>
  );
}

function PlanChangeCard({ overview }: { overview: BillingOverview }) {
  const queryClient = useQueryClient();
  const plans = useQuery(billingPlansQuery());
  const [chosen, setChosen] = useState<Plan | null>(null);
  const change = useMutation({
    mutationFn: (plan: Plan) =>
      panelApi.changeBillingPlan({ planCode: plan.planCode, billingCycle: "monthly", paymentMethod: "pix" }).then(reads(OverviewShape)),
    // The card shows the failure under it.
    meta: { errorHandledLocally: true },
    onSuccess: (answer) => {
      const next = answer;
      queryClient.setQueryData(billingKeys.overview(), next);
      setChosen(null);
      toast.success("Plano alterado.", `Workspace agora no plano ${next.planLabel}.`);
    },
  });
  return (
    <Card data-plan-change="" aria-labelledby="trocar-plano">
      <h2 id="trocar-plano" className="text-heading text-ink">
        Trocar de plano
      </h2>
      {!overview.hasActiveAsaasSubscription ? (
        <p className="mt-1 text-body text-muted">Este workspace não tem assinatura Asaas ativa — fale com o suporte para trocar de plano.</p>
      ) : (
        <>
          <p className="mt-1 text-body text-muted">A troca vale a partir da próxima cobrança — a fatura já emitida não muda de valor.</p>
          <QueryState
            query={plans}
            isEmpty={(data) => data.rows.length === 0 && data.leftOut === 0}
            loadingLabel="Carregando planos…"
            emptyTitle="Nenhum plano disponível"
          >
            {({ rows: list, leftOut }) => (
              <>
                <ul className="mt-3 divide-y divide-line">
                  {list.map((plan) => {
                    const price = monthlyPix(plan);
                    const offer = planOffer(plan, overview);
                    return (
                      <li key={plan.planCode} data-billing-plan={plan.planCode} className="flex flex-wrap items-center justify-between gap-3 py-2">
                        <div>
                          <p className="text-body text-ink">{plan.label}</p>
                          <p className="text-caption text-muted">
                            {accountsAllowanceText(plan.maxAccounts)}
                            {price && !price.isSellable && " · Pix mensal indisponível no momento"}
                          </p>
                        </div>
                        <div className="flex items-center gap-3">
                          {price?.isSellable && <span className="font-mono text-body text-ink">{`${reais(price.priceCents)}/mês`}</span>}
                          {offer === "current" ? (
                            <StatusBadge tone="accent">Plano atual</StatusBadge>
                          ) : offer === "choose" ? (
                            <Button size="sm" variant="secondary" onClick={() => (change.reset(), setChosen(plan))}>
                              Escolher
                            </Button>
                          ) : (
                            <StatusBadge tone="neutral">Em breve</StatusBadge>
                          )}
                        </div>
                      </li>
                    );
                  })}
                </ul>
                <LeftOutNote count={leftOut} />
              </>
            )}
          </QueryState>
          {chosen && (
            <div className="mt-3 flex flex-col gap-2 rounded border border-line p-3" data-plan-confirm="">
              <p className="text-body text-ink">{`Confirmar troca para ${chosen.label}?`}</p>
              <div className="flex gap-2">
                <Button variant="secondary" disabled={change.isPending} onClick={() => setChosen(null)}>
                  Cancelar
                </Button>
                <Button disabled={change.isPending} onClick={() => change.mutate(chosen)}>
                  {change.isPending ? "Trocando…" : "Confirmar troca"}
                </Button>
              </div>
            </div>
          )}
          {change.isError && <WriteError error={change.error} />}
        </>
      )}
    </Card>
  );
}

// The desktop has no new windows: the invoice opens in the system browser, and when that is
// refused the address stays on screen to be copied.
function InvoiceLink({ invoice }: { invoice: Invoice }) {
  const [refused, setRefused] = useState(false);
  const [copied, setCopied] = useState<"ok" | "failed" | null>(null);
  const url = invoice.invoiceUrl;
  if (!url) return null;
  return (
    <div className="flex flex-col items-end gap-1">
      <Button size="sm" variant="secondary" onClick={() => openExternalUrl(url).then(() => setRefused(false), () => setRefused(true))}>
        Ver fatura
      </Button>
      {refused && (
        <div className="flex items-center gap-2" data-invoice-address="">
          <code className="font-mono text-caption text-ink">{url}</code>
          <Button size="sm" variant="ghost" onClick={() => navigator.clipboard.writeText(url).then(() => setCopied("ok"), () => setCopied("failed"))}>
            Copiar endereço
          </Button>
          {copied && (
            <span role="status" className="text-caption text-muted">
              {copied === "ok" ? "Copiado para a área de transferência." : "Não foi possível copiar automaticamente — selecione o texto acima e copie manualmente."}
            </span>
          )}
        </div>
      )}
    </div>
  );
}

function InvoicesCard({ overview }: { overview: BillingOverview }) {
  const invoices = useQuery(billingInvoicesQuery());
  return (
    <Card data-invoices="" aria-labelledby="faturas">
      <h2 id="faturas" className="text-heading text-ink">
        Faturas
      </h2>
      <p className="mt-1 text-body text-muted">Histórico de cobrança no Asaas, mais recente primeiro.</p>
      <div className="mt-3">
        <QueryState query={invoices} loadingLabel="Carregando faturas…" emptyTitle="Nenhuma fatura ainda">
          {(answer) =>
            !answer.subscriptionFound ? (
              <p className="text-body text-muted">
                {overview.hasActiveAsaasSubscription
                  ? "Não foi possível carregar as faturas do Asaas agora — tente novamente em instantes."
                  : "Este workspace não tem assinatura Asaas ativa — sem faturas para mostrar."}
              </p>
            ) : answer.invoices.length === 0 && answer.leftOut === 0 ? (
              <EmptyState title="Nenhuma fatura ainda" description="Faturas aparecem aqui assim que o Asaas emitir a primeira cobrança." />
            ) : (
              <>
                <ul className="divide-y divide-line">
                  {answer.invoices.map((invoice) => {
                    const status = invoiceStatus(invoice.status);
                    return (
                      <li key={invoice.id} data-invoice={invoice.id} className="flex flex-wrap items-center justify-between gap-3 py-2">
                        <div>
                          <p className="font-mono text-body text-ink">{reais(invoice.valueCents)}</p>
                          <p className="text-caption text-muted">
                            {`Vencimento ${dayText(invoice.dueDate)}`}
                            {invoice.paymentDate && ` · pago em ${dayText(invoice.paymentDate)}`}
                          </p>
                        </div>
                        <div className="flex items-center gap-3">
                          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
                          <InvoiceLink invoice={invoice} />
                        </div>
                      </li>
                    );
                  })}
                </ul>
                <LeftOutNote count={answer.leftOut} />
              </>
            )
          }
        </QueryState>
      </div>
    </Card>
  );
}

function CancelDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const overview = useQuery(billingOverviewQuery());
  const [done, setDone] = useState<BillingOverview | null>(null);
  const cancel = useMutation({
    mutationFn: () => panelApi.cancelBillingSubscription({}).then(reads(OverviewShape)),
    // The dialog shows the failure in it.
    meta: { errorHandledLocally: true },
    onSuccess: (answer) => {
      const next = answer;
      queryClient.setQueryData(billingKeys.overview(), next);
      setDone(next);
    },
  });
  const close = () => {
    setDone(null);
    cancel.reset();
    onClose();
  };
  const accessEndsAt = overview.data?.currentPeriodEnd ?? null;
  return (
    <ModalDialog
      open={open}
      onClose={close}
      closable={!cancel.isPending}
      title="Cancelar assinatura"
      description="Encerra a cobrança recorrente. Antes de confirmar, o que muda — e o que não muda."
      dataAttributes={{ "data-cancel-dialog": "" }}
      actions={
        done ? (
          <Button onClick={close}>Fechar</Button>
        ) : (
          <>
            <Button variant="secondary" disabled={cancel.isPending} onClick={close}>
              Manter assinatura
            </Button>
            <Button variant="destructive" disabled={cancel.isPending} onClick={() => cancel.mutate()}>
              {cancel.isPending ? "Cancelando…" : "Cancelar assinatura"}
            </Button>
          </>
        )
      }
    >
      {done ? (
        <div className="space-y-2" data-cancel-done="">
          <p className="text-body text-ink">{`Assinatura cancelada. Não haverá nova cobrança. ${accessSentence(done.cancellation?.accessEndsAt)}`}</p>
          <p className="text-body text-muted">Nenhum dado foi apagado.</p>
        </div>
      ) : (
        <div className="space-y-3 text-body">
          <section>
            <h3 className="text-heading text-ink">Quando o acesso termina</h3>
            <p className="text-ink">{`${accessSentence(accessEndsAt)} Nada é cortado hoje.`}</p>
          </section>
          <section>
            <h3 className="text-heading text-ink">O que acontece com os dados</h3>
            <p className="text-ink">
              Nada é apagado: contas, propostas, relatórios e histórico continuam. Apagar o workspace é um pedido à parte, feito ao suporte.
            </p>
          </section>
          <section>
            <h3 className="text-heading text-ink">Dá para voltar atrás</h3>
            <p className="text-ink">
              Não por aqui: assinatura cancelada não é reativada. Voltar significa assinar de novo, pelo preço em vigor na época.
            </p>
          </section>
          <p className="text-warning">Ao confirmar, a cobrança recorrente para agora: não haverá nova fatura.</p>
          {cancel.isError && <WriteError error={cancel.error} />}
        </div>
      )}
    </ModalDialog>
  );
}

function CancellationCard({ overview }: { overview: BillingOverview }) {
  const [open, setOpen] = useState(false);
  const cancellation = overview.cancellation;
  // The dialog outlives the card's change to "cancelled", so its own success view stays up.
  const dialog = <CancelDialog open={open} onClose={() => setOpen(false)} />;
  if (cancellation?.cancelledAt) {
    return (
      <Card data-cancellation="cancelled" aria-labelledby="assinatura-cancelada">
        <div className="flex items-center justify-between gap-3">
          <h2 id="assinatura-cancelada" className="text-heading text-ink">
            Assinatura cancelada
          </h2>
          <StatusBadge tone="negative">Cancelada</StatusBadge>
        </div>
        <p className="mt-1 text-body text-ink">{`Cancelada em ${dayText(cancellation.cancelledAt)}. Não haverá nova cobrança. ${accessSentence(cancellation.accessEndsAt)}`}</p>
        <p className="mt-1 text-body text-muted">Nenhum dado foi apagado. Para voltar, é preciso assinar de novo — assinatura encerrada não é reativada.</p>
        {dialog}
      </Card>
    );
  }
  return (
    <Card data-cancellation="active" aria-labelledby="cancelar-assinatura">
      <h2 id="cancelar-assinatura" className="text-heading text-ink">
        Cancelar assinatura
      </h2>
      <p className="mt-1 text-body text-muted">{`Encerra a cobrança recorrente. ${accessSentence(overview.currentPeriodEnd)} Nada é apagado.`}</p>
      <Button className="mt-3" variant="destructive" onClick={() => setOpen(true)}>
        Cancelar assinatura
      </Button>
      {dialog}
    </Card>
  );
}

export function BillingScreen() {
  const overview = useQuery(billingOverviewQuery());
  return (
    <div className="flex flex-col gap-6" data-screen="plano-cobranca">
      <PageHeader title="Plano e cobrança" description="O que este workspace paga, quanto consumiu de IA este mês e as faturas do Asaas." helpTopic="plano-cobranca" />
      {overview.isPending ? (
        <SkeletonCardStack cards={1} lines={5} />
      ) : (
        <QueryState query={overview} emptyTitle="Plano indisponível">
          {(data) => (
            <div className="flex flex-col gap-4">
              <ConsumptionCard overview={data} />
              <PlanCard overview={data} />
              {!isCancelled(data) && <PlanChangeCard overview={data} />}
              <InvoicesCard overview={data} />
              <CancellationCard overview={data} />
            </div>
          )}
        </QueryState>
      )}
    </div>
  );
}
