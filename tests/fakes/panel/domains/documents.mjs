// Documents (artifacts), their shares and comments, and briefing schedules, all in the state. An
// edit puts the document back to draft and revokes its active links; a share answers its address
// once (the state keeps only the last characters of the token); running a schedule adds a new
// document at the head of the list. Schedules are managed by owners and admins only.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["artifacts", "GET", "/api/admin/ai/artifacts", "artifacts"],
  ["artifact", "GET", "/api/admin/ai/artifacts/:artifactId"],
  ["updateArtifact", "PATCH", "/api/admin/ai/artifacts/:artifactId", "artifact"],
  ["exportArtifact", "GET", "/api/admin/ai/artifacts/:artifactId/export"],
  ["createArtifactShare", "POST", "/api/admin/ai/artifacts/:artifactId/shares"],
  ["revokeArtifactShare", "POST", "/api/admin/ai/artifact-shares/:shareId/revoke"],
  ["addArtifactComment", "POST", "/api/admin/ai/artifacts/:artifactId/comments"],
  ["briefingSchedules", "GET", "/api/admin/ai/briefing-schedules", "schedules"],
  ["saveBriefingSchedule", "POST", "/api/admin/ai/briefing-schedules"],
  ["runBriefingScheduleNow", "POST", "/api/admin/ai/briefing-schedules/:scheduleId/run"],
];

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const SHARE_BASE = "https://painel.quorvane.invalid/compartilhado/";
const SHARE_WARNING = "Este link dá acesso ao documento a quem o tiver.";
const ACCOUNT_NAMES = { "acc-1": "Loja Centro", "acc-2": "Casa & Jardim" };

// Times come from the clock when the state is made: what has expired stays so whenever tests run.
function documentFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const share = (fields) => ({
    recipientLabel: null,
    tokenHint: "a1b2",
    status: "active",
    expiresAt: at(7 * DAY),
    openedAt: null,
    allowComments: true,
    requireApproval: false,
    decision: null,
    decisionAuthorName: null,
    decidedAt: null,
    decisionComment: null,
    createdAt: at(-DAY),
    ...fields,
  });
  const artifact = (fields) => ({
    status: "draft",
    accountId: null,
    threadId: null,
    bodyMarkdown: "",
    updatedAt: at(-2 * HOUR),
    comments: [],
    shares: [],
    ...fields,
    accountName: fields.accountId ? ACCOUNT_NAMES[fields.accountId] : null,
  });
  return [
    artifact({
      id: "art-analysis",
      type: "analysis",
      status: "shared",
      title: "Análise de margem da Loja Centro",
      accountId: "acc-1",
      threadId: "thread-7",
      bodyMarkdown: "# Margem\n\nA margem caiu **4 pontos**.\n\n- Frete subiu\n- Comissão <script>alert(1)</script> nova\n",
      updatedAt: at(-1 * HOUR),
      shares: [
        share({ id: "share-active", recipientLabel: "Financeiro do cliente", tokenHint: "x9Qe", openedAt: at(-3 * HOUR), requireApproval: true, decision: "approved", decisionAuthorName: "Marta Souza", decidedAt: at(-2 * HOUR), decisionComment: "Pode seguir.\nObrigada." }),
        share({ id: "share-expired", tokenHint: "Zz01", expiresAt: at(-HOUR), allowComments: false, decision: "rejected", decidedAt: at(-5 * HOUR) }),
        share({ id: "share-revoked", recipientLabel: "Diretoria", tokenHint: "Rv77", status: "revoked" }),
      ],
      comments: [
        { id: "cmt-1", authorType: "user", authorName: "Ana Lima", body: "Enviei para o financeiro.\nAguardando retorno.", createdAt: at(-4 * HOUR) },
        { id: "cmt-2", authorType: "client", authorName: "Marta Souza", body: "Vimos <b>tudo</b>, obrigada.", createdAt: at(-2 * HOUR) },
      ],
    }),
    artifact({ id: "art-briefing", type: "briefing", status: "approved", title: "Briefing semanal de sinais", bodyMarkdown: "Sinais da semana." }),
    artifact({ id: "art-comparison", type: "comparison", status: "rejected", title: "Comparação Centro × Jardim", accountId: "acc-2", bodyMarkdown: "| a | b |\n|---|---|\n| 1 | 2 |\n" }),
    artifact({ id: "art-archived", type: "analysis", status: "archived", title: "Análise antiga de estoque", accountId: "acc-2", bodyMarkdown: "Arquivada." }),
    artifact({ id: "art-report", type: "report", status: "draft", title: "Relatório mensal — Loja Centro", accountId: "acc-1", bodyMarkdown: "## Resumo\n\nVendas subiram." }),
    artifact({ id: "art-report-shared", type: "report", status: "shared", title: "Relatório trimestral", bodyMarkdown: "Trimestre bom." }),
  ];
}

function scheduleFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const schedule = (fields) => ({
    accountId: null,
    cadence: "daily",
    weekday: null,
    timeLocal: "08:00",
    timezone: "America/Sao_Paulo",
    isEnabled: true,
    sections: [],
    lastRunAt: null,
    lastStatus: null,
    lastError: null,
    nextRunAt: at(DAY),
    ...fields,
    accountName: fields.accountId ? ACCOUNT_NAMES[fields.accountId] : null,
  });
  return [
    schedule({ id: "sched-daily", name: "Briefing diário da carteira", kind: "signals_briefing" }),
    schedule({
      id: "sched-weekly",
      name: "Relatório semanal Loja Centro",
      kind: "client_report",
      accountId: "acc-1",
      cadence: "weekly",
      weekday: 1,
      timeLocal: "07:30",
      timezone: "UTC",
      sections: ["summary", "sales"],
      lastRunAt: at(-2 * DAY),
      lastStatus: "completed",
    }),
    schedule({
      id: "sched-failed",
      name: "Relatório sem conta",
      kind: "client_report",
      cadence: "weekly",
      weekday: null,
      isEnabled: false,
      lastRunAt: at(-DAY),
      lastStatus: "failed",
      lastError: "Conta desconectada do Mercado Livre.",
    }),
  ];
}

export function initialState() {
  const now = Date.now();
  return { artifacts: documentFixtures(now), briefingSchedules: scheduleFixtures(now) };
}

const summary = ({ comments: _c, shares: _s, ...artifact }) => artifact;
const shareView = ({ createdAt: _c, ...share }) => share;
const notFound = () => error(404, "Documento não encontrado.", "artifact_not_found");
const findArtifact = (state, id) => state.artifacts.find((a) => a.id === id);
const isManager = (who) => who.user.role === "owner" || who.user.role === "admin";
const textOf = (value) => (typeof value === "string" ? value.trim() : "");
const escapeHtml = (text) => text.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]);
const slug = (title) => title.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "") || "documento";

function scheduleRefusal(state, body) {
  const name = textOf(body?.name);
  if (name.length < 3 || name.length > 120) return error(400, "Nome inválido.", "schedule_invalid_name");
  if (!["signals_briefing", "client_report"].includes(body.kind)) return error(400, "Tipo inválido.", "schedule_invalid_kind");
  if (!["daily", "weekly"].includes(body.cadence)) return error(400, "Cadência inválida.", "schedule_invalid_cadence");
  if (body.cadence === "weekly" && !(Number.isInteger(body.weekday) && body.weekday >= 0 && body.weekday <= 6)) return error(400, "Dia da semana inválido.", "schedule_invalid_weekday");
  if (!/^([01]\d|2[0-3]):[0-5]\d$/.test(body.timeLocal ?? "")) return error(400, "Horário inválido.", "schedule_invalid_time");
  if (body.kind === "client_report" && !state.accounts.some((a) => a.id === body.accountId)) return error(400, "Conta inválida.", "schedule_invalid_account");
  if (!Number.isFinite(Date.parse(body.nextRunAt ?? ""))) return error(400, "Próxima execução inválida.", "schedule_invalid_next_run");
  return null;
}

export const HANDLERS = {
  artifacts: ({ state, query }) => {
    const type = query.get("type");
    const limit = Number(query.get("limit"));
    const list = state.artifacts.filter((a) => !type || a.type === type).slice(0, Number.isInteger(limit) && limit > 0 ? limit : 50);
    return json(200, { artifacts: list.map(summary) });
  },
  artifact: ({ state, params }) => {
    const found = findArtifact(state, params.artifactId);
    return found ? json(200, { artifact: summary(found), comments: found.comments, shares: found.shares.map(shareView) }) : notFound();
  },
  updateArtifact: ({ state, params, body }) => {
    const found = findArtifact(state, params.artifactId);
    if (!found) return notFound();
    const title = textOf(body?.title);
    if (title.length < 3 || title.length > 180) return error(400, "Título inválido.", "artifact_invalid_title");
    if (typeof body.bodyMarkdown !== "string" || body.bodyMarkdown.trim() === "") return error(400, "Corpo vazio.", "artifact_invalid_body");
    found.title = title;
    found.bodyMarkdown = body.bodyMarkdown;
    found.status = "draft";
    found.updatedAt = new Date().toISOString();
    for (const share of found.shares) if (share.status === "active") share.status = "revoked";
    return json(200, { artifact: summary(found) });
  },
  exportArtifact: ({ state, params }) => {
    const found = findArtifact(state, params.artifactId);
    if (!found) return notFound();
    const html = `<!doctype html><html lang="pt-BR"><head><meta charset="utf-8"><title>${escapeHtml(found.title)}</title></head><body><pre>${escapeHtml(found.bodyMarkdown)}</pre></body></html>`;
    return json(200, { filename: `${slug(found.title)}.html`, html });
  },
  createArtifactShare: ({ state, params, body, newId, newToken }) => {
    const found = findArtifact(state, params.artifactId);
    if (!found) return notFound();
    const days = body?.expiresDays;
    if (!Number.isInteger(days) || days < 1 || days > 90) return error(400, "Dias até expirar inválidos.", "artifact_share_invalid_days");
    if ("recipientLabel" in body) {
      const label = textOf(body.recipientLabel);
      if (label.length < 2 || label.length > 120) return error(400, "Rótulo inválido.", "artifact_share_invalid_label");
    }
    const token = newToken();
    const now = Date.now();
    const expiresAt = new Date(now + days * DAY).toISOString();
    found.shares.unshift({
      id: newId("share"),
      recipientLabel: body.recipientLabel ?? null,
      tokenHint: token.slice(-4),
      status: "active",
      expiresAt,
      openedAt: null,
      allowComments: body.allowComments === true,
      requireApproval: body.requireApproval === true,
      decision: null,
      decisionAuthorName: null,
      decidedAt: null,
      decisionComment: null,
      createdAt: new Date(now).toISOString(),
    });
    if (found.status === "draft") found.status = "shared";
    return json(201, { url: SHARE_BASE + token, warning: SHARE_WARNING, expiresAt });
  },
  revokeArtifactShare: ({ state, params }) => {
    const share = state.artifacts.flatMap((a) => a.shares).find((s) => s.id === params.shareId);
    if (!share) return error(404, "Link não encontrado.", "artifact_share_not_found");
    if (share.status === "revoked") return error(409, "Este link já foi revogado.", "artifact_share_already_revoked");
    share.status = "revoked";
    return json(200, { ok: true });
  },
  addArtifactComment: ({ state, params, body, who, newId }) => {
    const found = findArtifact(state, params.artifactId);
    if (!found) return notFound();
    const text = textOf(body?.body);
    if (text === "" || text.length > 4000) return error(400, "Comentário vazio ou longo demais.", "artifact_invalid_comment");
    const comment = { id: newId("cmt"), authorType: "user", authorName: who.user.displayName, body: text, createdAt: new Date().toISOString() };
    found.comments.push(comment);
    return json(201, { comment });
  },
  briefingSchedules: ({ state }) => json(200, { schedules: state.briefingSchedules }),
  saveBriefingSchedule: ({ state, body, who, newId }) => {
    if (!isManager(who)) return error(403, "Só owner/admin podem gerenciar agendas.", "forbidden");
    const refusal = scheduleRefusal(state, body);
    if (refusal) return refusal;
    const existing = body.id === undefined ? null : state.briefingSchedules.find((s) => s.id === body.id);
    if (body.id !== undefined && !existing) return error(404, "Agenda não encontrada.", "schedule_not_found");
    const report = body.kind === "client_report";
    const fields = {
      name: textOf(body.name),
      kind: body.kind,
      accountId: report ? body.accountId : null,
      accountName: report ? ACCOUNT_NAMES[body.accountId] ?? null : null,
      cadence: body.cadence,
      weekday: body.cadence === "weekly" ? body.weekday : null,
      timeLocal: body.timeLocal,
      timezone: textOf(body.timezone),
      isEnabled: body.isEnabled === true,
      sections: report && Array.isArray(body.sections) ? body.sections : [],
      nextRunAt: body.nextRunAt,
    };
    if (existing) {
      Object.assign(existing, fields);
      return json(200, { schedule: existing });
    }
    const schedule = { id: newId("sched"), ...fields, lastRunAt: null, lastStatus: null, lastError: null };
    state.briefingSchedules.push(schedule);
    return json(201, { schedule });
  },
  runBriefingScheduleNow: ({ state, params, who, newId }) => {
    if (!isManager(who)) return error(403, "Só owner/admin podem gerenciar agendas.", "forbidden");
    const schedule = state.briefingSchedules.find((s) => s.id === params.scheduleId);
    if (!schedule) return error(404, "Agenda não encontrada.", "schedule_not_found");
    const now = new Date().toISOString();
    const report = schedule.kind === "client_report";
    const artifact = {
      id: newId("art"),
      type: report ? "report" : "briefing",
      status: "draft",
      title: `${schedule.name} — execução manual`,
      accountId: report ? schedule.accountId : null,
      accountName: report ? schedule.accountName : null,
      threadId: null,
      bodyMarkdown: "Gerado pela agenda.",
      updatedAt: now,
      comments: [],
      shares: [],
    };
    state.artifacts.unshift(artifact);
    Object.assign(schedule, { lastRunAt: now, lastStatus: "completed", lastError: null });
    return json(200, { artifactId: artifact.id });
  },
};
