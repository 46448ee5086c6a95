// What each advertising proposal form sends, or why it sends nothing: every message of a submit
// together, in the order of the form's fields.
import {
  budgetError,
  listingIdError,
  listingIdOf,
  presentErrors,
  rationaleError,
  readBudget,
  readRoasTarget,
  roasTargetError,
} from "@/domain/proposal-kit/rules";
import type { ProposalRequest } from "@/domain/proposal-kit/submit";
import type { AdsCampaign } from "./ads-types";

export const NAME_MESSAGE = "Nome não pode ficar vazio.";
export const STRATEGY_MESSAGE = "Selecione uma estratégia.";
export const NOTHING_CHANGED_MESSAGE = "Altere ao menos um campo para criar a proposta.";
export const AD_STATUS_MESSAGE = "Selecione o novo status (ativar ou pausar).";
export const DESTINATION_MESSAGE = "Selecione a campanha de destino.";

export type CampaignStatusChoice = "active" | "paused";

export interface Draft {
  errors: string[];
  request: ProposalRequest | null;
  // The idempotency key's prefix and target.
  keyPrefix: string;
  keyTarget: string;
}

const draft = (errors: string[], request: ProposalRequest, keyPrefix: string, keyTarget: string): Draft =>
  errors.length > 0 ? { errors, request: null, keyPrefix, keyTarget } : { errors, request, keyPrefix, keyTarget };

export interface CreateCampaignFields {
  name: string;
  budget: string;
  strategy: string;
  roasTarget: string;
  rationale: string;
}

export function createCampaignDraft(f: CreateCampaignFields): Draft {
  const name = f.name.trim();
  const errors = presentErrors(
    name === "" ? NAME_MESSAGE : null,
    budgetError(f.budget),
    f.strategy === "" ? STRATEGY_MESSAGE : null,
    roasTargetError(f.roasTarget),
    rationaleError(f.rationale),
  );
  return draft(
    errors,
    {
      operationType: "ads.campaign.create",
      change: { name, budget: readBudget(f.budget), strategy: f.strategy, roas_target: readRoasTarget(f.roasTarget) },
      rationale: f.rationale.trim(),
    },
    "ads-campaign-create",
    name,
  );
}

// The budget as the edit form shows it first: the plain number with a decimal comma.
export const budgetText = (budget: number | null | undefined) =>
  typeof budget === "number" && Number.isFinite(budget) ? String(budget).replace(".", ",") : "";

export const initialStatus = (status: string | null | undefined): CampaignStatusChoice | null =>
  status === "active" || status === "paused" ? status : null;

export interface EditCampaignFields {
  name: string;
  budget: string;
  roasTarget: string;
  strategy: string;
  status: CampaignStatusChoice | null;
  rationale: string;
}

export function editCampaignFields(campaign: AdsCampaign): EditCampaignFields {
  return { name: campaign.name ?? "", budget: budgetText(campaign.budget), roasTarget: "", strategy: "", status: initialStatus(campaign.status), rationale: "" };
}

// Only what changed goes into the proposal.
export function editCampaignDraft(campaign: AdsCampaign, f: EditCampaignFields): Draft {
  const start = editCampaignFields(campaign);
  const change: Record<string, unknown> = {};
  const errors: (string | null)[] = [];
  if (f.name !== start.name) {
    const name = f.name.trim();
    if (name === "") errors.push(NAME_MESSAGE);
    else change.name = name;
  }
  if (f.budget !== start.budget) {
    const problem = budgetError(f.budget);
    if (problem) errors.push(problem);
    else change.budget = readBudget(f.budget);
  }
  if (f.status !== null && f.status !== start.status) change.status = f.status;
  if (f.roasTarget.trim() !== "") {
    const problem = roasTargetError(f.roasTarget);
    if (problem) errors.push(problem);
    else change.roas_target = readRoasTarget(f.roasTarget);
  }
  if (f.strategy !== "") change.strategy = f.strategy;
  const touched = Object.keys(change).length > 0 || errors.length > 0;
  const all = presentErrors(...errors, touched ? null : NOTHING_CHANGED_MESSAGE, rationaleError(f.rationale));
  return draft(
    all,
    { operationType: "ads.campaign.update", targetId: campaign.campaignId, change, rationale: f.rationale.trim() },
    "ads-campaign-update",
    campaign.campaignId,
  );
}

export interface AdStatusFields {
  listingId: string;
  status: CampaignStatusChoice | null;
  rationale: string;
}

export function adStatusDraft(f: AdStatusFields): Draft {
  const id = listingIdOf(f.listingId);
  const errors = presentErrors(listingIdError(f.listingId), f.status === null ? AD_STATUS_MESSAGE : null, rationaleError(f.rationale));
  return draft(errors, { operationType: "ads.ad_group.status", targetId: id, change: { status: f.status }, rationale: f.rationale.trim() }, "ads-ad-group-status", id);
}

export interface MoveAdFields {
  listingId: string;
  destination: string;
  rationale: string;
}

export function moveAdDraft(f: MoveAdFields): Draft {
  const id = listingIdOf(f.listingId);
  const errors = presentErrors(listingIdError(f.listingId), f.destination === "" ? DESTINATION_MESSAGE : null, rationaleError(f.rationale));
  return draft(errors, { operationType: "ads.ad_group.move", targetId: id, change: { campaign_id: f.destination }, rationale: f.rationale.trim() }, "ads-ad-group-move", id);
}

export interface RemoveAdFields {
  listingId: string;
  rationale: string;
}

// The products table's row action names its listing as it is; the form's field is normalised.
export function removeAdDraft(f: RemoveAdFields, { fromRow = false }: { fromRow?: boolean } = {}): Draft {
  const id = fromRow ? f.listingId : listingIdOf(f.listingId);
  const errors = presentErrors(fromRow ? null : listingIdError(f.listingId), rationaleError(f.rationale));
  return draft(errors, { operationType: "ads.ad_group.remove", targetId: id, change: {}, rationale: f.rationale.trim() }, "ads-ad-group-remove", id);
}

// The campaigns an ad can move to: every other one of the dashboard.
export const destinationCampaigns = (campaigns: readonly AdsCampaign[], current: string) => campaigns.filter((c) => c.campaignId !== current);
