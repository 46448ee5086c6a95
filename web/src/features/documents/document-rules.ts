// Documents as the screens read them: the records out of the panel's answers, the tabs and the
// kind filter, the shown status of a share link, and the checks of the editor, share and comment
// forms.
import { id as idText, object, rowsField, rowsOf, v, type Rows } from "@/api/answer";
import { ARTIFACT_KINDS, type ArtifactKind } from "@/domain/documents/artifact-kinds";
import type { Label, LabelTable } from "@/domain/labels/tone";

export interface Artifact {
  id: string;
  type: string;
  status: string;
  title: string;
  bodyMarkdown: string;
  accountId: string | null;
  accountName: string | null;
  threadId: string | null;
  updatedAt: string | null;
}

export interface ArtifactShare {
  id: string;
  recipientLabel: string | null;
  tokenHint: string;
  status: string;
  expiresAt: string | null;
  openedAt: string | null;
  allowComments: boolean;
  requireApproval: boolean;
  decision: string | null;
  decisionAuthorName: string | null;
  decidedAt: string | null;
  decisionComment: string | null;
}

export interface ArtifactComment {
  id: string;
  authorType: string;
  authorName: string;
  body: string;
  createdAt: string | null;
}

export interface ArtifactDetail {
  artifact: Artifact;
  comments: ArtifactComment[];
  shares: Rows<ArtifactShare>;
}

export const NO_ACCOUNT = "Sem conta vinculada";

export const ARTIFACT_STATUSES: LabelTable = {
  draft: { label: "Rascunho", tone: "neutral" },
  shared: { label: "Compartilhado", tone: "accent" },
  approved: { label: "Aprovado", tone: "positive" },
  rejected: { label: "Rejeitado", tone: "negative" },
  archived: { label: "Arquivado", tone: "neutral" },
};

export const SHARE_STATUSES: LabelTable = {
  active: { label: "Ativo", tone: "positive" },
  revoked: { label: "Revogado", tone: "negative" },
  expired: { label: "Expirado", tone: "neutral" },
};

export const SHARE_DECISIONS: LabelTable = {
  approved: { label: "Aprovado", tone: "positive" },
  rejected: { label: "Rejeitado", tone: "negative" },
};

export const COMMENT_AUTHORS: LabelTable = {
  user: { label: "Consultor", tone: "neutral" },
  client: { label: "Destinatário externo", tone: "accent" },
};

export const kindLabel = (kind: ArtifactKind): Label => ARTIFACT_KINDS[kind];

const record = (value: unknown): Record<string, unknown> =>
  value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const anyId = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function readArtifact(r: Record<string, unknown>): Artifact {
  return {
    id: anyId(r.id),
    type: text(r.type) ?? "",
    status: text(r.status) ?? "",
    title: typeof r.title === "string" ? r.title : "",
    bodyMarkdown: typeof r.bodyMarkdown === "string" ? r.bodyMarkdown : "",
    accountId: text(r.accountId),
    accountName: text(r.accountName),
    threadId: text(r.threadId),
    updatedAt: text(r.updatedAt),
  };
}


function readShare(r: Record<string, unknown>): ArtifactShare {
  return {
    id: anyId(r.id),
    recipientLabel: text(r.recipientLabel),
    tokenHint: typeof r.tokenHint === "string" ? r.tokenHint : "",
    status: text(r.status) ?? "",
    expiresAt: text(r.expiresAt),
    openedAt: text(r.openedAt),
    allowComments: r.allowComments === true,
    requireApproval: r.requireApproval === true,
    decision: text(r.decision),
    decisionAuthorName: text(r.decisionAuthorName),
    decidedAt: text(r.decidedAt),
    decisionComment: text(r.decisionComment),
  };
}

function readComment(value: unknown): ArtifactComment {
  const r = record(value);
  return {
    id: anyId(r.id),
    authorType: text(r.authorType) ?? "",
    authorName: typeof r.authorName === "string" ? r.authorName : "",
    body: typeof r.body === "string" ? r.body : "",
    createdAt: text(r.createdAt),
  };
}

// A row the screen acts on by its id (open the document, revoke the link): without one it is left
// out. The other fields are read one by one above, each absent when of another type.
const rowWithId = <T>(read: (r: Record<string, unknown>) => T) =>
  v.pipe(v.looseObject({ id: v.union([idText(), v.pipe(v.number(), v.transform(String))]) }), v.transform((r) => read(r)));

// The list answer must be a list; the detail a record holding the document.
export const ArtifactListShape = rowsOf(rowWithId(readArtifact));

export const ArtifactDetailShape = v.pipe(
  object({ artifact: rowWithId(readArtifact), comments: v.optional(v.unknown()), shares: rowsField(rowWithId(readShare)) }),
  v.transform((r): ArtifactDetail => ({ artifact: r.artifact, comments: list(r.comments).map(readComment), shares: r.shares })),
);

// Tabs and the kinds each shows.
export type DocumentsTab = "entregaveis" | "relatorios";

export const DOCUMENT_TABS: readonly { code: DocumentsTab; label: string; kinds: readonly ArtifactKind[] }[] = [
  { code: "entregaveis", label: "Entregáveis", kinds: ["analysis", "briefing", "comparison"] },
  { code: "relatorios", label: "Relatórios", kinds: ["report"] },
];

export const DEFAULT_TAB: DocumentsTab = "entregaveis";
export const ALL_KINDS = "all";

export const tabKinds = (tab: DocumentsTab) => DOCUMENT_TABS.find((t) => t.code === tab)?.kinds ?? [];

// The tab's documents (of the chosen kind), in the order the server sent them.
export function documentsOf(artifacts: readonly Artifact[], tab: DocumentsTab, kind: string): Artifact[] {
  const kinds: readonly string[] = tabKinds(tab);
  return artifacts.filter((a) => kinds.includes(a.type) && (kind === ALL_KINDS || a.type === kind));
}

// An active link past its expiry shows as expired.
export function shownShareStatus(share: Pick<ArtifactShare, "status" | "expiresAt">, now: number): string {
  if (share.status !== "active") return share.status;
  const expires = share.expiresAt === null ? NaN : Date.parse(share.expiresAt);
  return Number.isFinite(expires) && expires <= now ? "expired" : "active";
}

// The editor.
export const TITLE_ERROR = "O título precisa ter de 3 a 180 caracteres.";
export const BODY_ERROR = "O corpo não pode ficar vazio.";

// The share form.
export const SHARE_LABEL_MAX = 120;
export const SHARE_DAYS_ERROR = "Informe os dias até expirar — um número inteiro entre 1 e 90.";
export const SHARE_LABEL_ERROR = "O rótulo do destinatário, se preenchido, precisa ter de 2 a 120 caracteres.";

export interface ShareForm {
  recipientLabel: string;
  expiresDays: string;
  allowComments: boolean;
  requireApproval: boolean;
}

export const EMPTY_SHARE_FORM: ShareForm = { recipientLabel: "", expiresDays: "", allowComments: true, requireApproval: false };

export interface ShareBody {
  recipientLabel?: string;
  expiresDays: number;
  allowComments: boolean;
  requireApproval: boolean;
  [key: string]: unknown;
}

// The body to send, or the first rule the form breaks.
export function shareBody(form: ShareForm): { body: ShareBody } | { error: string } {
  const days = form.expiresDays.trim();
  if (!/^\d+$/.test(days) || Number(days) < 1 || Number(days) > 90) return { error: SHARE_DAYS_ERROR };
  const label = form.recipientLabel.trim();
  if (label !== "" && (label.length < 2 || label.length > SHARE_LABEL_MAX)) return { error: SHARE_LABEL_ERROR };
  return {
    body: {
      ...(label !== "" ? { recipientLabel: label } : {}),
      expiresDays: Number(days),
      allowComments: form.allowComments,
      requireApproval: form.requireApproval,
    },
  };
}

export interface ShareResult {
  url: string;
  warning: string | null;
  expiresAt: string | null;
}

// Without its address the link cannot be copied, so an answer without one is the request's failure.
export const ShareResultShape = v.pipe(
  object({ url: idText(), warning: v.optional(v.unknown()), expiresAt: v.optional(v.unknown()) }),
  v.transform((r): ShareResult => ({ url: r.url, warning: text(r.warning), expiresAt: text(r.expiresAt) })),
);

// Comments.
export const COMMENT_MAX = 4000;

export function commentToSend(typed: string): string | null {
  const trimmed = typed.trim();
  return trimmed.length >= 1 && trimmed.length <= COMMENT_MAX ? trimmed : null;
}

// An export without its page would save an empty file: it is the request's failure instead.
export const ExportShape = v.pipe(
  object({ filename: v.optional(v.unknown()), html: v.string() }),
  v.transform((r) => ({ filename: text(r.filename) ?? "documento.html", html: r.html })),
);
