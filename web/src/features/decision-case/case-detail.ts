// One case as its screen reads it (snake-case keys inside `case`), and the consultancy's people
// for the assignee editor. Read defensively from the answer.
import { id, object, raw, rowsOf, v } from "@/api/answer";
import type { CaseEvent } from "./case-records";

export interface CaseRecord {
  id: string;
  accountId: string;
  title: string;
  status: string;
  priority: string;
  dueAt: string | null;
  sourceType: string;
  createdByLabel: string;
  summary: string | null;
  recommendation: string | null;
  assignedTo: string | null;
  operationProposalId: string | null;
  impactEstimate: unknown;
  evidence: unknown;
  suggestedAction: unknown;
}

export interface CaseComment {
  id: string;
  author: string;
  body: string;
  createdAt: string;
}

export interface CaseSimulation {
  id: string;
  simulationType: string;
  completeness: string;
  createdAt: string;
  missingInputs: string[];
  scenarios: unknown;
}

export interface CaseDetail {
  case: CaseRecord;
  comments: CaseComment[];
  events: CaseEvent[];
  simulations: CaseSimulation[];
}

export interface PlatformUser {
  id: string;
  displayName: string;
  isActive: boolean;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
// Ids may come as whole numbers; a date or a name may not.
const key = (value: unknown) => (Number.isSafeInteger(value) ? String(value) : text(value));
const optionalKey = (value: unknown) => (key(value).trim() !== "" ? key(value) : null);
const rowId = () => v.union([id(), v.pipe(v.number(), v.safeInteger(), v.transform(String))]);
const optional = (value: unknown) => (typeof value === "string" && value.trim() !== "" ? value : null);
const records = (value: unknown) => (Array.isArray(value) ? value.filter(isRecord) : []);
const objectOrNull = (value: unknown) => (isRecord(value) ? value : null);

interface CaseAnswer {
  case: Record<string, unknown> & { id: string };
  comments?: unknown;
  events?: unknown;
  simulations?: unknown;
}

function readCaseDetail(root: CaseAnswer): CaseDetail {
  const c = root.case;
  return {
    case: {
      id: c.id,
      accountId: key(c.account_id),
      title: text(c.title),
      status: text(c.status),
      priority: text(c.priority),
      dueAt: optional(c.due_at),
      sourceType: text(c.source_type),
      createdByLabel: text(c.created_by_label),
      summary: optional(c.summary),
      recommendation: optional(c.recommendation),
      assignedTo: optionalKey(c.assigned_to),
      operationProposalId: optionalKey(c.operation_proposal_id),
      impactEstimate: c.impact_estimate ?? null,
      evidence: c.evidence ?? null,
      suggestedAction: c.suggested_action ?? null,
    },
    comments: records(root.comments).map((m) => ({ id: key(m.id), author: text(m.author), body: text(m.body), createdAt: text(m.createdAt) })),
    events: records(root.events).map((e) => ({
      eventType: text(e.eventType),
      actorType: text(e.actorType),
      createdAt: text(e.createdAt),
      beforeState: objectOrNull(e.beforeState),
      afterState: objectOrNull(e.afterState),
    })),
    simulations: records(root.simulations).map((s) => ({
      id: key(s.id),
      simulationType: text(s.simulationType),
      completeness: text(s.completeness),
      createdAt: text(s.createdAt),
      missingInputs: Array.isArray(s.missingInputs) ? s.missingInputs.filter((i): i is string => typeof i === "string") : [],
      scenarios: s.scenarios ?? null,
    })),
  };
}

// The answer must be a record holding the case with its id, which every write of the screen names;
// its lists, when not lists, read as none.
export const CaseDetailShape = v.pipe(
  object({ case: v.looseObject({ id: rowId() }), comments: raw(), events: raw(), simulations: raw() }),
  v.transform((root) => readCaseDetail(root)),
);

// The people must come as a list; a person without an id cannot be chosen, so is left out.
export const PlatformUsersShape = v.pipe(
  rowsOf(
    v.pipe(
      v.looseObject({ id: rowId() }),
      v.transform((u): PlatformUser => ({ id: u.id, displayName: text(u.displayName) || u.id, isActive: u.isActive !== false })),
    ),
  ),
  v.transform((answer) => answer.rows),
);

const nameOrder = new Intl.Collator("pt-BR");

// "Sem responsável", the active people by name, and the current holder when not among them.
export function assigneeOptions(users: readonly PlatformUser[], current: string | null): { value: string; label: string }[] {
  const active = users.filter((u) => u.isActive).sort((a, b) => nameOrder.compare(a.displayName, b.displayName));
  const options = [{ value: "", label: "Sem responsável" }, ...active.map((u) => ({ value: u.id, label: u.displayName }))];
  if (current && !active.some((u) => u.id === current)) {
    options.push({ value: current, label: users.find((u) => u.id === current)?.displayName ?? current });
  }
  return options;
}

export const assigneeName = (users: readonly PlatformUser[] | undefined, id: string | null) =>
  id === null ? "sem responsável" : (users?.find((u) => u.id === id)?.displayName ?? id);
