import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { identityKey } from "@/core/query-keys";
import type { Identity } from "@/core/identity-queries";
import { ApproveSelectedResult, ApproveSelectedSteps } from "./approve-selected-dialog";
import { AutonomyPolicyForm } from "./autonomy-policy-dialog";
import { EvidencePanel } from "./evidence-panel";
import { PendingProposalsTable } from "./pending-table";
import type { Proposal } from "./proposal";
import { ProposalQueue } from "./proposal-answers";
import { askAiPath, ProposalCard } from "./proposal-card";
import { ChangeLines, CompactChangeCell, KindSentence, ListingTarget, RiskBadge } from "./proposal-views";

const NOW = Date.UTC(2026, 4, 10, 12, 0);
const inMinutes = (m: number) => new Date(NOW + m * 60_000).toISOString();
const noop = () => {};

function render(node: ReactNode, client = new QueryClient()) {
  return renderToStaticMarkup(
    <QueryClientProvider client={client}>
      <MemoryRouter>{node}</MemoryRouter>
    </QueryClientProvider>,
  );
}

// The text a reader gets, tags dropped.
const ENTITIES: Record<string, string> = { "&quot;": '"', "&#x27;": "'", "&lt;": "<", "&gt;": ">", "&amp;": "&" };
const text = (html: string) => html.replace(/<[^>]+>/g, "").replace(/&(?:quot|#x27|lt|gt|amp);/g, (e) => ENTITIES[e]);
// The disabled attribute, not a `disabled:` utility class.
const isDisabled = (tag: string) => / disabled=""/.test(tag);

function proposal(id: string, fields: Partial<Proposal> = {}): Proposal {
  return {
    id,
    accountId: "acc-1",
    accountName: "Loja Azul",
    operationType: "listing.price.update",
    targetId: `MLB${id}`,
    targetTitle: `Anúncio ${id}`,
    requestedChange: { price: 90 },
    previousValues: { price: 100 },
    rationale: "Concorrente mais barato.",
    riskLevel: "normal",
    expiresAt: inMinutes(120),
    ...fields,
  };
}

describe("kind and change", () => {
  it("shows an unknown kind raw, warned in compact views and named on the card", () => {
    const compact = render(<KindSentence kind="listing.teleport" />);
    expect(text(compact)).toBe("listing.teleport (sem tradução)");
    expect(compact).toContain("text-warning");
    expect(compact).toContain('title="Tipo de operação sem tradução nesta versão do app');
    expect(text(render(<KindSentence kind="listing.teleport" variant="card" />))).toBe("Operação sem tradução: listing.teleport");
  });

  it("shows one field as before → after, heard as 'de … para …'", () => {
    const html = render(<CompactChangeCell kind="listing.stock.update" requestedChange={{ available_quantity: 5 }} previousValues={{ availableQuantity: 2 }} />);
    expect(text(html)).toBe("Alterar o estoque do anúncio" + "de 2 unidades→ para 5 unidades");
    expect(html).toMatch(/<span aria-hidden="true"[^>]*>→<\/span>/);
  });

  it.each([
    ["a foreign price as one line", { price: 89.9, currency_id: "USD" }, "Alterar o preço do anúncio89,9 USD"],
    ["only a self-evident field", { channel: "marketplace" }, "Alterar o preço do anúncio"],
    ["two fields as their count", { price: 10, title: "Novo" }, "Alterar o preço do anúncio2 campos alterados"],
  ])("compact cell: %s", (_name, change, expected) => {
    expect(text(render(<CompactChangeCell kind="listing.price.update" requestedChange={change} />))).toBe(expected);
  });

  it("lists every visible field on the card, an unknown one raw in monospace", () => {
    const html = render(<ChangeLines kind="fiscal.product.upsert" requestedChange={{ sku: "A1", fiscal: { icms_percent: 18 }, mystery: { a: 1 } }} />);
    expect(html).toContain('data-change-lines="count"');
    expect(text(html)).toContain("SKUA1");
    expect(text(html)).toContain("ICMS 18,0%");
    expect(html).toMatch(/title="Campo sem tradução[^"]*">mystery \(sem tradução\)<\/dt><dd class="font-mono[^"]*">\{&quot;a&quot;:1\}<\/dd>/);
  });

  it("adds the negative Expirada badge only when asked", () => {
    expect(text(render(<RiskBadge risk="high" />))).toBe("Alto risco");
    const expired = render(<RiskBadge risk="fiscal" expired />);
    expect(text(expired)).toBe("FiscalExpirada");
    expect(expired.match(/data-tone="negative"/g)).toHaveLength(2);
  });

  it("links the listing to its search on the listings screen", () => {
    const html = render(<ListingTarget targetId="MLB1" title="Caneca" sku="CAN-01" link />);
    expect(html).toContain('href="/anuncios?itemId=MLB1"');
    expect(html).toContain('aria-label="Abrir Caneca em Anúncios"');
    expect(text(html)).toContain("MLB1 · SKU CAN-01");
  });
});

describe("evidence panel", () => {
  it("shows nothing for a missing or empty object", () => {
    expect(render(<EvidencePanel evidence={undefined} />)).toBe("");
    expect(render(<EvidencePanel evidence={{}} sentence="Texto." />)).toBe("");
  });

  it("opens objects two levels down, right-aligns figures and keeps the raw object", () => {
    const html = render(<EvidencePanel evidence={{ a: { b: { c: { d: 1 } } }, units: 4 }} />);
    expect(text(html)).toContain("A · B · Cobjeto — ver dado técnico");
    expect(html).toMatch(/<dd class="[^"]*text-right font-mono[^"]*">4<\/dd>/);
    expect(text(html)).toContain("Ver dado técnico");
  });

  it("puts a given sentence instead of the rows, its figures in monospace", () => {
    const html = render(<EvidencePanel evidence={{ spend: 10 }} sentence="Investiu R$ 10,00 por 3,5x." />);
    expect(html).toContain('data-evidence-panel="sentence"');
    expect(html).toContain('<span class="font-mono tabular-nums">R$ 10,00</span>');
    expect(html).toContain('<span class="font-mono tabular-nums">3,5x</span>');
    expect(html).not.toContain("Investido");
  });
});

describe("proposal card", () => {
  const buttons = (html: string) => [...html.matchAll(/<button[^>]*>([^<]*)<\/button>/g)].map((m) => m[1]).filter((b) => b !== "");

  it("offers approve, reject and the chat on a pending proposal", () => {
    const html = render(<ProposalCard proposal={proposal("1")} now={NOW} />);
    expect(html).toContain('data-proposal-card="1"');
    expect(html).toContain('data-step="idle"');
    expect(buttons(html)).toEqual(["Aprovar", "Rejeitar", "Perguntar à IA"]);
    expect(text(html)).toContain("Loja Azul · MLB1 · expira em 2 h · ");
    expect(text(html)).toContain(`de ${"R$\u00a0100,00"}→ para ${"R$\u00a090,00"}`);
  });

  it.each([
    ["a listed kind", "listing.publish", "normal", true],
    ["a listed kind at high risk", "promotion.item.indicate", "high", true],
    ["a listed kind that is fiscal", "inventory.stock.update", "fiscal", false],
    ["a kind not listed", "listing.price.update", "normal", false],
  ] as const)("offers 'Aprovar sempre nesta conta' for %s", (_name, kind, risk, offered) => {
    const html = render(<ProposalCard proposal={proposal("1", { operationType: kind, riskLevel: risk })} now={NOW} />);
    expect(buttons(html).includes("Aprovar sempre nesta conta")).toBe(offered);
  });

  it("leaves an expired pending proposal only its deletion", () => {
    const html = render(<ProposalCard proposal={proposal("1", { expiresAt: inMinutes(0) })} now={NOW} />);
    expect(buttons(html)).toEqual(["Excluir"]);
    expect(text(html)).toContain("Expirada");
    expect(text(html)).toContain("expirada há 0 min");
    expect(text(html)).toContain("Proposta expirada — as ações estão desabilitadas.");
    expect(html).toContain("data-expired");
  });

  it("starts an approved-queue proposal at the execute step", () => {
    const html = render(<ProposalCard proposal={proposal("1", { status: "approved", isExpired: false, approvedAt: inMinutes(-10) })} now={NOW} />);
    expect(buttons(html)).toEqual(["Executar no Mercado Livre", "Rejeitar", "Perguntar à IA"]);
    expect(html).toContain('data-review="approved"');
  });

  it("names an unknown kind on the card and uses the listing id when there is no title", () => {
    const html = render(<ProposalCard proposal={proposal("7", { operationType: "x.y", targetTitle: "  " })} now={NOW} />);
    expect(text(html)).toContain("Operação sem tradução: x.y");
    expect(html).toContain('aria-label="MLB7"');
    expect(text(html)).toContain("Loja Azul · expira em 2 h");
  });

  it("draws a row read from a malformed answer with dashes and no action it cannot take", () => {
    const { rows } = readAnswer(ProposalQueue, [
      { id: "odd", accountId: 3, accountName: null, operationType: null, targetId: 7, requestedChange: "x", rationale: null, riskLevel: 2, expiresAt: {}, batchId: [] },
    ]);
    const table = render(<PendingProposalsTable proposals={rows} engagedIds={new Set()} onRequestApproveSelected={noop} now={NOW} />);
    const card = render(<ProposalCard proposal={{ ...rows[0], operationType: "listing.publish" }} now={NOW} />);
    for (const html of [table, card]) expect(text(html)).not.toMatch(/undefined|null|NaN|\[object Object\]/);
    expect(table).toContain('aria-label="Selecionar proposta de — — —"');
    // No listing to link to; no account to sign a policy for, even for a kind the policy covers.
    expect(table).not.toContain("/anuncios?");
    expect(buttons(card)).toEqual(["Aprovar", "Rejeitar", "Perguntar à IA"]);
  });

  it("sends the chat to a new conversation about the proposal", () => {
    expect(askAiPath("p 1")).toBe("/chat?originProposalId=p+1");
  });
});

describe("pending table", () => {
  const rowKeys = (html: string) => [...html.matchAll(/data-pending-row="([^"]+)"/g)].map((m) => m[1]);

  it("folds a batch into one row with its highest risk, sorted by risk first", () => {
    const list = [
      proposal("a"),
      proposal("b1", { batchId: "B", riskLevel: "high" }),
      proposal("solo", { batchId: "S", riskLevel: "high" }),
      proposal("b2", { batchId: "B", riskLevel: "fiscal" }),
      proposal("b3", { batchId: "B", riskLevel: "high" }),
    ];
    const html = render(<PendingProposalsTable proposals={list} engagedIds={new Set()} onRequestApproveSelected={noop} now={NOW} />);
    expect(rowKeys(html)).toEqual(["batch:B", "solo", "a"]);
    expect(text(html)).toContain("+2 no lote");
    expect(html).toContain('title="Anúncio b1 — lote de 3 propostas"');
    expect(text(html)).toContain("1 fiscal · 2 de risco alto");
    expect(text(html)).toContain("3 anúncios");
    expect(html).toContain('aria-label="Selecionar as 3 propostas do lote de uma vez"');
    expect(html).toContain('aria-sort="descending"');
  });

  it("lets neither expired nor engaged proposals be selected, and marks the engaged", () => {
    const list = [proposal("old", { expiresAt: inMinutes(-1) }), proposal("busy"), proposal("free")];
    const html = render(<PendingProposalsTable proposals={list} engagedIds={new Set(["busy"])} onRequestApproveSelected={noop} now={NOW} />);
    const check = (id: string) => html.match(new RegExp(`<input[^>]*aria-label="Selecionar proposta de Loja Azul — Anúncio ${id}"[^>]*>`))?.[0] ?? "";
    expect(["old", "busy", "free"].map((id) => isDisabled(check(id)))).toEqual([true, true, false]);
    expect(text(html).match(/Ação registrada/g)).toHaveLength(1);
    expect(html).toContain('aria-label="Selecionar todas as propostas selecionáveis"');
    expect(html).not.toContain("data-selection-bar");
  });

  it("says so when nothing is pending", () => {
    const html = render(<PendingProposalsTable proposals={[]} engagedIds={new Set()} onRequestApproveSelected={noop} />);
    expect(text(html)).toContain("Nenhuma proposta pendente");
    expect(text(html)).toContain("Tudo em dia. Quando uma ação de Ads, Promoções ou Estoque criar uma proposta, ela aparece aqui para aprovação.");
  });
});

describe("dialogs", () => {
  it("starts approving the selection at the password, continuing only with one typed", () => {
    const html = render(<ApproveSelectedSteps proposals={[proposal("1")]} onClose={noop} />);
    expect(html).toContain('data-dialog-step="password"');
    expect(text(html)).toContain("Serão aprovadas 1 proposta selecionada desta seleção.");
    expect(html).toMatch(/autocomplete="current-password"/i);
    expect(html).toMatch(/<button type="submit"[^>]*disabled=""[^>]*>Continuar<\/button>/);
  });

  it("counts the outcomes and names each proposal in the result", () => {
    const html = render(
      <ApproveSelectedResult
        proposals={[proposal("1"), proposal("2")]}
        results={[
          { proposalId: "1", outcome: "approved", detail: "" },
          { proposalId: "2", outcome: "error", detail: "Expirou." },
          { proposalId: "9", outcome: "awaiting_others", detail: "1 de 2" },
        ]}
        onClose={noop}
      />,
    );
    expect(text(html)).toContain("1 aprovada(s)1 aguardando outras aprovações1 com erro");
    expect(text(html)).toContain("Anúncio 2Expirou.Erro");
    expect(text(html)).toContain("91 de 2Aguardando outras aprovações");
  });

  const identity = (totpEnabled: boolean | undefined, role = "member"): Identity => ({
    user: { id: "u1", role, displayName: "Ana", totpEnabled },
    consultancy: { name: "Consultoria" },
    totpEnrollmentRequired: false,
  });

  function renderAutonomy(who: Identity | undefined) {
    const client = new QueryClient();
    if (who) client.setQueryData(identityKey(), who);
    return render(<AutonomyPolicyForm proposal={proposal("1", { operationType: "listing.publish" })} onClose={noop} />, client);
  }
  const signButton = (html: string) => html.match(/<button[^>]*data-autonomy-sign=""[^>]*>/)?.[0] ?? "";

  it.each([
    ["two-step verification off", identity(false), true, true],
    ["two-step verification not reported", identity(undefined), true, true],
    ["the identity still loading", undefined, true, false],
    ["two-step verification on", identity(true), false, false],
  ])("signs a policy only with two-step verification: %s", (_name, who, disabled, reasonShown) => {
    const html = renderAutonomy(who);
    expect(isDisabled(signButton(html))).toBe(disabled);
    expect(html.includes("Para assinar uma política que executa sozinha, ative a verificação em duas etapas na sua conta (Configurações → Segurança).")).toBe(reasonShown);
  });

  it("states the default cap and this account, and offers all accounts to owners and admins only", () => {
    const member = renderAutonomy(identity(true));
    expect(text(member)).toContain('propostas do tipo "listing.publish" em esta conta, até 20 ação(ões) por hora.');
    expect(text(member)).toContain("Carregando o histórico…");
    expect(member).not.toContain("data-autonomy-scope");
    const owner = renderAutonomy(identity(true, "owner"));
    expect(text(owner)).toContain("Sem marcar, a política vale só para Loja Azul. Restrito a owner/admin.");
  });
});
