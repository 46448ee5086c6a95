// The listing studio: description coverage, content audits, drafts and clones.
// acc-1 has partial description coverage and three drafts (one with versions, one with an id that
// needs encoding in a path, one without any title); acc-2 has no coverage and no drafts. A clone
// adds a draft at the head of its account's list; a base listing whose id starts with "MLB9" is
// not the user's own and is refused with 422.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["listingDrafts", "GET", "/api/admin/accounts/:accountId/listing-drafts"],
  ["listingDraft", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId"],
  ["listingDraftVersions", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId/versions"],
  ["listingDescriptionCoverage", "GET", "/api/admin/accounts/:accountId/listings-description-coverage"],
  ["auditListingContent", "POST", "/api/admin/accounts/:accountId/listing-studio/audits"],
  ["cloneListingToDraft", "POST", "/api/admin/accounts/:accountId/listing-clones"],
];

const COVERAGE = {
  "acc-1": {
    covered: 84,
    eligible: 120,
    coverage: "partial",
    note: "Descrições são capturadas aos poucos, 50 por ciclo.",
    // 01:30 UTC on 6 December is still 5 December in São Paulo.
    lastFetchedAt: "2026-12-06T01:30:00Z",
  },
};
const NO_COVERAGE = { covered: 0, eligible: 40, coverage: "missing", note: null, lastFetchedAt: null };

const DRAFTS = {
  "acc-1": [
    {
      id: "draft-1",
      status: "needs_input",
      listing_payload: { title: "  Cadeira gamer reclinável preta  " },
      product_brief: {
        productName: "Cadeira gamer",
        whatItIs: "Cadeira gamer reclinável com apoio de braço 4D.",
        purpose: "Jogar e trabalhar por horas sem dor nas costas.",
        brand: "Quorvane Home",
        originality: "original",
        condition: "new",
      },
      source_item_id: "MLB1001",
      competitor_item_id: null,
      category_id: "MLB1574",
      // 02:00 UTC on 1 December is still 30 November in São Paulo.
      created_at: "2026-12-01T02:00:00Z",
      missing_required_attributes: ["BRAND", "MODEL"],
      image_prompt_markdown: "## Foto principal\nCadeira em fundo branco, 45°.\n\n## Detalhe\nApoio de braço.",
    },
    {
      id: "rasc/7",
      status: "ready_for_review",
      listing_payload: { title: null },
      product_brief: { productName: " Teclado mecânico ", whatItIs: "Teclado mecânico ABNT2.", purpose: "Digitar.", brand: "Tec", originality: "compatible", condition: "used" },
      source_item_id: null,
      competitor_item_id: "MLB7777",
      category_id: "MLB1714",
      created_at: "2026-11-20T15:00:00Z",
      missing_required_attributes: [],
      image_prompt_markdown: null,
    },
    {
      id: "draft-3",
      status: "archived_by_robot",
      listing_payload: {},
      product_brief: {},
      source_item_id: null,
      competitor_item_id: null,
      category_id: null,
      created_at: "2026-11-10T12:00:00Z",
      missing_required_attributes: [],
      image_prompt_markdown: null,
    },
  ],
};

const VERSIONS = {
  "draft-1": [
    { id: "v-1", versionNumber: 1, changeSummary: "Rascunho criado a partir do clone de MLB1001.", createdAt: "2026-12-01T02:00:00Z", createdBy: "ana" },
    { id: "v-2", versionNumber: 2, changeSummary: "Título encurtado para caber no limite.", createdAt: "2026-12-03T18:00:00Z", createdBy: "agente" },
  ],
};

// Audits by listing id; any other id gets the ordinary answer below.
const AUDITS = {
  MLB1001: {
    score: 62,
    scoreCoverage: "partial",
    coverage: { filledAttributes: 18, attributes: 25, pictures: 4, title: true, description: "missing", subStatus: ["waiting_for_patch", "picture_download_pending"] },
    findings: [
      { key: "pictures.few", severity: "low", message: "Menos de 6 imagens." },
      { key: "attributes.required_missing", severity: "high", message: "Faltam atributos obrigatórios." },
      { key: "title.long", severity: "medium", message: "Título perto do limite." },
    ],
    limitation: "Score calculado pelo Quorvane; não é o índice oficial do Mercado Livre.",
  },
  MLB1002: {
    score: 100,
    scoreCoverage: "complete",
    coverage: { filledAttributes: 30, attributes: 30, pictures: 8, title: true, description: "present", subStatus: [] },
    findings: [],
    limitation: null,
  },
};

const ordinaryAudit = {
  score: 80,
  scoreCoverage: "complete",
  coverage: { filledAttributes: 20, attributes: 24, pictures: 6, title: true, description: "empty", subStatus: [] },
  findings: [{ key: "description.empty", severity: "medium", message: "O anúncio não tem descrição." }],
  limitation: null,
};

export function initialState() {
  return { studioDrafts: structuredClone(DRAFTS) };
}

const draftsOf = (state, accountId) => state.studioDrafts[accountId] ?? [];

const text = (value) => (typeof value === "string" ? value.trim() : "");

export const HANDLERS = {
  listingDescriptionCoverage: ({ params }) => json(200, COVERAGE[params.accountId] ?? NO_COVERAGE),
  listingDrafts: ({ state, params }) => json(200, { drafts: draftsOf(state, params.accountId).map(({ image_prompt_markdown: _full, ...summary }) => summary) }),
  listingDraft: ({ state, params }) => {
    const draft = draftsOf(state, params.accountId).find((d) => d.id === params.draftId);
    return draft ? json(200, { draft }) : error(404, "Rascunho não encontrado.", "draft_not_found");
  },
  listingDraftVersions: ({ state, params }) => {
    if (!draftsOf(state, params.accountId).some((d) => d.id === params.draftId)) return error(404, "Rascunho não encontrado.", "draft_not_found");
    return json(200, { versions: VERSIONS[params.draftId] ?? [] });
  },
  auditListingContent: ({ body }) => {
    const itemId = text(body?.itemId);
    if (itemId === "") return error(400, "Informe o anúncio a auditar.", "item_id_required");
    return json(200, { itemId, ...structuredClone(AUDITS[itemId] ?? ordinaryAudit) });
  },
  cloneListingToDraft: ({ state, params, body, newId }) => {
    const sourceItemId = text(body?.sourceItemId);
    const brief = body?.productBrief ?? {};
    if (sourceItemId === "" || typeof brief !== "object") return error(400, "Informe o anúncio-base e o briefing.", "invalid_clone_request");
    if (sourceItemId.startsWith("MLB9")) {
      return error(422, "Este anúncio não é de nenhuma conta que você acessa: conteúdo de concorrente não é clonado.", "source_not_owned");
    }
    const id = newId("draft");
    const missing = ["GTIN"];
    const draft = {
      id,
      status: "needs_input",
      listing_payload: { title: body?.overrides?.title ?? null },
      product_brief: brief,
      source_item_id: sourceItemId,
      competitor_item_id: null,
      category_id: "MLB1574",
      created_at: new Date().toISOString(),
      missing_required_attributes: missing,
      image_prompt_markdown: null,
    };
    state.studioDrafts[params.accountId] = [draft, ...draftsOf(state, params.accountId)];
    return json(201, {
      draftId: id,
      status: draft.status,
      missingRequiredAttributes: missing,
      policy: "Rascunho criado no Quorvane. Nada foi publicado no Mercado Livre: publicar passa por proposta e aprovação.",
    });
  },
};
