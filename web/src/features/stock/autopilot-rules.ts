// The rules of the autopilot screen: its sentences, the card's signal level, the batch's
// exclusions and cap, and the activity table.
import { id, num, object, orNull, part, rowsField, rowsOf, text, v, type Read, type Rows } from "@/api/answer";
import type { CardSignal } from "@/ui/widgets/card";
import { type LinkListing, type Product } from "./records";
import { confirmedLinks } from "./stock-rules";
import { dashOr, plural, pt } from "./counting";

const DAY_MS = 86_400_000;

export const TRIGGERS = [
  { value: "order_webhook", label: "Venda" },
  { value: "sweep", label: "Varredura periódica" },
  { value: "master_edit", label: "Edição no cadastro mestre" },
  { value: "manual_recheck", label: "Reavaliação manual" },
] as const;

export const STATUSES = [
  { value: "applied", label: "Aplicada" },
  { value: "skipped", label: "Não aplicada" },
  { value: "failed", label: "Falhou" },
] as const;

// A group without its trigger or status belongs to no cell of the activity tables.
const SummaryGroup = v.object({ trigger: id(), status: id(), count: orNull(num()), lastAt: orNull(text()) });
export type SummaryGroup = Read<typeof SummaryGroup>;

const LastRun = v.object({
  status: orNull(text()),
  finishedAt: orNull(text()),
  thisAccount: orNull(v.object({ outcome: orNull(text()), linksEvaluated: orNull(num()) })),
  errorMessage: orNull(text()),
  totals: part({ accountsAttempted: orNull(num()), accountsSucceeded: orNull(num()), accountsFailed: orNull(num()), accountsTripped: orNull(num()) }),
});
export type LastRun = Read<typeof LastRun>;

export const SummaryAnswer = object({ windowDays: orNull(num()), groups: rowsField(SummaryGroup), lastRun: orNull(LastRun) });
export type Summary = Read<typeof SummaryAnswer>;

export const AutopilotAnswer = object({
  enabled: orNull(v.boolean()),
  maxActionsPerHour: orNull(num()),
  trippedAt: orNull(text()),
  trippedReason: orNull(text()),
  trippedKind: orNull(text()),
});
export type AccountAutopilot = Read<typeof AutopilotAnswer>;

export const BREAKER_KINDS: Record<string, { label: string; guidance: string }> = {
  write_ceiling: {
    label: "Muitas reduções em pouco tempo",
    guidance:
      "O piloto se desligou sozinho depois de reduzir demais em uma hora. Se as vendas subiram de verdade, aumente o teto; se não, investigue antes de religar.",
  },
  credential_stale: {
    label: "Conexão com o Mercado Livre parou de funcionar",
    guidance: "Reconecte a conta em Conexões e depois destrave aqui.",
  },
  access_blocked: {
    label: "Conta sem permissão para operar",
    guidance: "A consultoria ou a assinatura está suspensa ou cancelada. Confira as duas antes de destravar.",
  },
};

// "hoje", "ontem", "há <n> dias" by local calendar day; "nunca" without a date.
export function relativeDay(iso: string | null | undefined, now: Date): string {
  if (iso === null || iso === undefined || iso === "") return "nunca";
  const then = new Date(iso);
  if (Number.isNaN(then.getTime())) return "data inválida";
  const day = (d: Date) => Date.UTC(d.getFullYear(), d.getMonth(), d.getDate());
  const diff = Math.round((day(now) - day(then)) / DAY_MS);
  if (diff <= 0) return "hoje";
  if (diff === 1) return "ontem";
  return `há ${pt(diff)} dias`;
}

// "agora mesmo" under a minute, else the whole minutes, hours or days.
export function age(iso: string | null, now: Date): string {
  const then = iso ? new Date(iso).getTime() : Number.NaN;
  if (Number.isNaN(then)) return "em data desconhecida";
  const minutes = Math.floor((now.getTime() - then) / 60_000);
  if (minutes < 1) return "agora mesmo";
  if (minutes < 60) return `há ${minutes} ${plural(minutes, "minuto", "minutos")}`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `há ${hours} ${plural(hours, "hora", "horas")}`;
  const d = Math.floor(hours / 24);
  return `há ${d} ${plural(d, "dia", "dias")}`;
}

export function saleReaction(groups: readonly SummaryGroup[], now: Date): { text: string; never: boolean } {
  const bySale = groups.find((g) => g.trigger === "order_webhook" && g.status === "applied" && (g.count ?? 0) > 0);
  if (bySale) return { text: `Última redução disparada por venda: ${relativeDay(bySale.lastAt, now)}.`, never: false };
  const others = TRIGGERS.filter((t) => t.value !== "order_webhook" && groups.some((g) => g.trigger === t.value && g.status === "applied" && (g.count ?? 0) > 0));
  if (others.length === 0) {
    return { text: "Última redução disparada por venda: nunca. O piloto ainda não aplicou nenhuma redução, por nenhum motivo.", never: true };
  }
  const labels = others.map((t) => t.label.toLocaleLowerCase("pt-BR")).join(" e ");
  return { text: `Última redução disparada por venda: nunca. Todas as reduções aplicadas vieram de ${labels}.`, never: true };
}

export function runSentence(run: LastRun, now: Date): string {
  const when = age(run.finishedAt, now);
  if (run.status === "failed") return `A última passada do piloto parou ${when}, antes de terminar.`;
  if (run.status === "skipped_concurrency") return `A última passada do piloto foi pulada ${when}: a anterior ainda estava rodando.`;
  return `A última passada do piloto terminou ${when}.`;
}

export function accountSentence(run: LastRun): string {
  const outcome = run.thisAccount?.outcome;
  if (outcome === "succeeded") return "A passada percorreu esta conta inteira.";
  if (outcome === "failed") return "A passada foi interrompida nesta conta.";
  if (outcome === "tripped") return "O disjuntor de teto de escrita cortou a passada nesta conta — sobraram vínculos sem avaliar.";
  if (run.status === "failed") return "A passada não chegou a registrar o que aconteceu com esta conta.";
  if (run.status === "skipped_concurrency") return "Como a passada não começou, esta conta não foi avaliada.";
  return "Esta conta ficou de fora da passada: o piloto está desligado nela, ela está inativa, ou o disjuntor está armado.";
}

export function platformLine(totals: LastRun["totals"]): string {
  const n = totals.accountsAttempted;
  if (n === null) return "A passada morreu antes de saber quantas contas havia: os números da plataforma não foram medidos.";
  return (
    `Na plataforma inteira: ${pt(n)} ${plural(n, "conta entrou", "contas entraram")} na passada, ${dashOr(totals.accountsSucceeded)} sem interrupção, ` +
    `${dashOr(totals.accountsFailed)} com falha, ${dashOr(totals.accountsTripped)} cortadas pelo disjuntor.`
  );
}

const SIGNAL_RANK: Record<CardSignal, number> = { nada: 0, voltouAoNormal: 0, vaiExigirAcao: 1, exigeAcaoAgora: 2 };

// The worse of the run and this account.
export function runSignal(run: LastRun): CardSignal {
  const ofRun: CardSignal = run.status === "failed" ? "exigeAcaoAgora" : run.status === "skipped_concurrency" ? "vaiExigirAcao" : "nada";
  const outcome = run.thisAccount?.outcome;
  const ofAccount: CardSignal = outcome === "failed" ? "exigeAcaoAgora" : outcome === "tripped" ? "vaiExigirAcao" : "nada";
  return SIGNAL_RANK[ofAccount] > SIGNAL_RANK[ofRun] ? ofAccount : ofRun;
}

// --- Batch switch-on --------------------------------------------------------------------------

export const BATCH_CAP = 50;

export type Exclusion = "sem_vinculo_confirmado" | "vinculo_travado" | "full" | "nao_conferido";

export function exclusionText(reason: Exclusion, product: Product): string {
  switch (reason) {
    case "sem_vinculo_confirmado":
      return "Sem vínculo confirmado: o piloto ficaria ligado sem agir. Confirme um vínculo em Vínculos primeiro.";
    case "vinculo_travado":
      return (
        `${dashOr(product.blockedLinks)} ${plural(product.blockedLinks ?? 0, "anúncio travado", "anúncios travados")}: o Mercado Livre recusa a alteração de forma permanente ` +
        "e o piloto parou de tentar. Revise o anúncio em Itens travados primeiro."
      );
    case "full":
      return "Anúncio confirmado em Full: o Mercado Livre controla esse estoque e o piloto nunca escreve em Full.";
    case "nao_conferido":
      return "Não deu para conferir os anúncios deste produto agora: fica fora do lote até a conferência voltar a funcionar.";
  }
}

// Out of the list before any check: nothing to act on (or no count of it), or a listing the pilot
// stopped touching.
export function listExclusion(p: Product): Exclusion | null {
  if (!p.confirmedLinks) return "sem_vinculo_confirmado";
  if ((p.blockedLinks ?? 0) > 0) return "vinculo_travado";
  return null;
}

// After the dialog's check of the product's listings: a failed check, one that could not read
// every listing (the one left out may be in Full), or a confirmed Full link.
export function checkedExclusion(links: readonly LinkListing[] | null, leftOut = 0): Exclusion | null {
  if (links === null || leftOut > 0) return "nao_conferido";
  return confirmedLinks(links).some((l) => l.fulfillment) ? "full" : null;
}

// A click beyond the cap is ignored.
export function toggleCapped(selected: ReadonlySet<string>, id: string, cap = BATCH_CAP): Set<string> {
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else if (next.size < cap) next.add(id);
  return next;
}

export const productsOff = (products: readonly Product[]) =>
  products.filter((p) => !p.autopilotEnabled).sort((a, b) => a.sku.localeCompare(b.sku, "pt-BR"));

// --- Activity ---------------------------------------------------------------------------------

export function activityCell(groups: readonly SummaryGroup[], trigger: string, status: string, now: Date): string {
  const g = groups.find((x) => x.trigger === trigger && x.status === status);
  if (!g || g.count === 0) return "0";
  return `${dashOr(g.count)} · último ${relativeDay(g.lastAt, now)}`;
}

const AutopilotAction = v.object({ id: id(), skip_reason: orNull(text()), error_message: orNull(text()), created_at: orNull(text()) });
export type AutopilotAction = Read<typeof AutopilotAction>;
export const ActionsAnswer = v.pipe(v.object({ actions: rowsOf(AutopilotAction) }), v.transform((a) => a.actions));

export const ACCOUNT_FAILURES: Record<string, string> = {
  credential_failure: "Falha de conexão registrada",
  access_blocked: "Falha de permissão de conta registrada",
};

export const accountFailures = (actions: readonly AutopilotAction[]) =>
  actions.filter((a): a is AutopilotAction & { skip_reason: string } => a.skip_reason !== null && Object.hasOwn(ACCOUNT_FAILURES, a.skip_reason));

const BlockedLink = v.object({ sync_status: orNull(text()), external_listing_id: id(), block_reason: orNull(text()) });
export type BlockedLink = Read<typeof BlockedLink>;

// A product's links the pilot stopped touching; the ones it could not read stay counted.
export const BlockedLinksAnswer = v.pipe(
  v.object({ links: rowsOf(BlockedLink) }),
  v.transform((a): Rows<BlockedLink> => ({ rows: a.links.rows.filter((l) => l.sync_status === "blocked"), leftOut: a.links.leftOut })),
);
