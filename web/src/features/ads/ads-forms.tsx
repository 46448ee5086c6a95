// The advertising proposal forms. Each sends a proposal that waits for a person's approval;
// nothing here changes the campaign on the marketplace.
import { useState, type ReactNode } from "react";
import { useAdsWriteBlock } from "@/domain/proposal-kit/ads-write";
import { ChoiceButtons, Field, FormActions, ProposalFormCard, ProposalFormFrame, RationaleField, SubmitButton, TextField } from "@/domain/proposal-kit/form-parts";
import { ListingPicker } from "@/domain/proposal-kit/listing-picker";
import { listingIdOf } from "@/domain/proposal-kit/rules";
import { useProposalSubmit, type CreatedProposal, type SentProposal } from "@/domain/proposal-kit/submit";
import { Button } from "@/ui/widgets/button";
import { Select } from "@/ui/widgets/fields";
import {
  adStatusDraft,
  createCampaignDraft,
  destinationCampaigns,
  editCampaignDraft,
  editCampaignFields,
  moveAdDraft,
  removeAdDraft,
  type AdStatusFields,
  type CampaignStatusChoice,
  type Draft,
  type EditCampaignFields,
  type MoveAdFields,
  type RemoveAdFields,
} from "./ads-form-rules";
import { sendAdsProposal } from "./ads-queries";
import { campaignName, STRATEGIES } from "./ads-rules";
import type { AdsCampaign } from "./ads-types";

const CAMPAIGN_STATUS_CHOICES = [
  { value: "active", label: "Ativa" },
  { value: "paused", label: "Pausada" },
] as const;

const AD_STATUS_CHOICES = [
  { value: "active", label: "Ativar" },
  { value: "paused", label: "Pausar" },
] as const;

// One form's sending: the checks first, every message at once; nothing goes while one is listed.
function useAdsForm(accountId: string, errorSubject: string | undefined, onCreated?: (created: CreatedProposal, sent: SentProposal) => void) {
  const block = useAdsWriteBlock(accountId);
  const [errors, setErrors] = useState<string[]>([]);
  const sender = useProposalSubmit({ send: sendAdsProposal(accountId), errorSubject, onCreated });
  const send = (draft: Draft) => {
    setErrors(draft.errors);
    if (draft.request && block === null) sender.submit(draft.request, draft.keyPrefix, draft.keyTarget);
  };
  const again = () => {
    setErrors([]);
    sender.reset();
  };
  return { block, errors, sender, send, again };
}

type AdsForm = ReturnType<typeof useAdsForm>;

// A form's fields in one record, with a setter per field and the way back to the start.
function useFields<T extends object>(start: () => T) {
  const [fields, setFields] = useState(start);
  const set =
    <K extends keyof T>(key: K) =>
    (value: T[K]) =>
      setFields((f) => ({ ...f, [key]: value }));
  return { fields, set, reset: () => setFields(start()) };
}

function AdsFormCard({ title, form, onAnother, actions, children }: { title: string; form: AdsForm; onAnother: () => void; actions: ReactNode; children: ReactNode }) {
  return (
    <ProposalFormFrame
      title={title}
      created={form.sender.created}
      errors={form.errors}
      block={form.block}
      onAnother={() => {
        onAnother();
        form.again();
      }}
      actions={actions}
    >
      {children}
    </ProposalFormFrame>
  );
}

function ProposeButton({ form, draft }: { form: AdsForm; draft: () => Draft }) {
  return (
    <FormActions>
      <SubmitButton pending={form.sender.pending} blocked={form.block !== null} onClick={() => form.send(draft())}>
        Criar proposta
      </SubmitButton>
    </FormActions>
  );
}

function StrategySelect({ value, onChange, first }: { value: string; onChange: (value: string) => void; first: string }) {
  return (
    <Field label="Estratégia">
      {(id) => (
        <Select id={id} value={value} onChange={(event) => onChange(event.target.value)}>
          <option value="">{first}</option>
          {STRATEGIES.map((s) => (
            <option key={s.value} value={s.value}>
              {s.label}
            </option>
          ))}
        </Select>
      )}
    </Field>
  );
}

function ListingField({ accountId, value, onChange }: { accountId: string; value: string; onChange: (value: string) => void }) {
  return <Field label="ID do anúncio (MLB)">{(id) => <ListingPicker id={id} accountId={accountId} value={value} onChange={onChange} />}</Field>;
}

const listingSubject = (what: string, listingId: string) => `${what} ${listingIdOf(listingId)}`;

export function CreateCampaignForm({
  accountId,
  initialName = "",
  onCancel,
  onCreated,
}: {
  accountId: string;
  initialName?: string;
  onCancel?: () => void;
  onCreated?: (created: CreatedProposal) => void;
}) {
  const { fields, set, reset } = useFields(() => ({ name: initialName, budget: "", strategy: "", roasTarget: "", rationale: "" }));
  const form = useAdsForm(accountId, undefined, onCreated);
  return (
    <AdsFormCard
      title="Criar campanha"
      form={form}
      onAnother={reset}
      actions={
        <FormActions>
          <SubmitButton pending={form.sender.pending} blocked={form.block !== null} onClick={() => form.send(createCampaignDraft(fields))}>
            Criar proposta
          </SubmitButton>
          {onCancel && (
            <Button variant="secondary" onClick={onCancel}>
              Cancelar
            </Button>
          )}
        </FormActions>
      }
    >
      <TextField label="Nome" value={fields.name} onChange={set("name")} />
      <TextField label="Budget" value={fields.budget} onChange={set("budget")} />
      <StrategySelect value={fields.strategy} onChange={set("strategy")} first="— selecione —" />
      <TextField label="ROAS alvo (1–35)" value={fields.roasTarget} onChange={set("roasTarget")} placeholder="ex.: 6" />
      <RationaleField label="Por que criar essa campanha?" value={fields.rationale} onChange={set("rationale")} />
      <p className="text-caption text-muted">Se a proposta for rejeitada, crie uma nova — não existe reenvio da mesma proposta.</p>
    </AdsFormCard>
  );
}

export function EditCampaignForm({ accountId, campaign }: { accountId: string; campaign: AdsCampaign }) {
  const { fields, set, reset } = useFields<EditCampaignFields>(() => editCampaignFields(campaign));
  const form = useAdsForm(accountId, `Editar campanha ${campaignName(campaign)}`);
  return (
    <AdsFormCard title="Editar campanha" form={form} onAnother={reset} actions={<ProposeButton form={form} draft={() => editCampaignDraft(campaign, fields)} />}>
      <TextField label="Nome" value={fields.name} onChange={set("name")} />
      <TextField label="Budget" value={fields.budget} onChange={set("budget")} />
      <TextField label="ROAS alvo (1–35)" value={fields.roasTarget} onChange={set("roasTarget")} placeholder="ex.: 6" />
      <StrategySelect value={fields.strategy} onChange={set("strategy")} first="— não alterar —" />
      <ChoiceButtons<CampaignStatusChoice> label="Status" choices={CAMPAIGN_STATUS_CHOICES} value={fields.status} onChange={set("status")} />
      <RationaleField label="Por que essa mudança?" value={fields.rationale} onChange={set("rationale")} />
    </AdsFormCard>
  );
}

export function AdStatusForm({ accountId }: { accountId: string }) {
  const { fields, set, reset } = useFields<AdStatusFields>(() => ({ listingId: "", status: null, rationale: "" }));
  const form = useAdsForm(accountId, listingSubject("Pausar/ativar anúncio", fields.listingId));
  return (
    <AdsFormCard title="Pausar/ativar anúncio" form={form} onAnother={reset} actions={<ProposeButton form={form} draft={() => adStatusDraft(fields)} />}>
      <ListingField accountId={accountId} value={fields.listingId} onChange={set("listingId")} />
      <ChoiceButtons<CampaignStatusChoice> label="Novo status" choices={AD_STATUS_CHOICES} value={fields.status} onChange={set("status")} />
      <RationaleField label="Por que essa mudança?" value={fields.rationale} onChange={set("rationale")} />
    </AdsFormCard>
  );
}

export function MoveAdForm({ accountId, campaign, campaigns }: { accountId: string; campaign: AdsCampaign; campaigns: readonly AdsCampaign[] }) {
  const { fields, set, reset } = useFields<MoveAdFields>(() => ({ listingId: "", destination: "", rationale: "" }));
  const form = useAdsForm(accountId, listingSubject("Mover anúncio", fields.listingId));
  const others = destinationCampaigns(campaigns, campaign.campaignId);
  const title = "Mover anúncio de campanha";
  if (others.length === 0) {
    return (
      <ProposalFormCard title={title}>
        <p className="text-body text-muted">Nenhuma outra campanha disponível no período selecionado pra mover o anúncio.</p>
      </ProposalFormCard>
    );
  }
  return (
    <AdsFormCard title={title} form={form} onAnother={reset} actions={<ProposeButton form={form} draft={() => moveAdDraft(fields)} />}>
      <ListingField accountId={accountId} value={fields.listingId} onChange={set("listingId")} />
      <Field label="Campanha de destino">
        {(id) => (
          <Select id={id} value={fields.destination} onChange={(event) => set("destination")(event.target.value)}>
            <option value="">— selecione —</option>
            {others.map((c) => (
              <option key={c.campaignId} value={c.campaignId}>
                {campaignName(c)}
              </option>
            ))}
          </Select>
        )}
      </Field>
      <RationaleField label="Por que essa mudança?" value={fields.rationale} onChange={set("rationale")} />
    </AdsFormCard>
  );
}

const REMOVE_WARNING = "Tem certeza? A proposta ainda depende de aprovação humana, mas depois de aprovada a remoção não tem desfazer.";

export function RemoveAdForm({ accountId }: { accountId: string }) {
  const { fields, set, reset } = useFields<RemoveAdFields & { confirming: boolean }>(() => ({ listingId: "", rationale: "", confirming: false }));
  const form = useAdsForm(accountId, listingSubject("Remover anúncio", fields.listingId));
  const blocked = form.block !== null;
  const actions = fields.confirming ? (
    <div className="space-y-2" data-remove-confirm="">
      <p className="text-body text-warning">{REMOVE_WARNING}</p>
      <FormActions>
        <Button variant="secondary" onClick={() => set("confirming")(false)}>
          Cancelar
        </Button>
        <SubmitButton variant="destructive" pending={form.sender.pending} blocked={blocked} onClick={() => form.send(removeAdDraft(fields))}>
          Confirmar remoção
        </SubmitButton>
      </FormActions>
    </div>
  ) : (
    <FormActions>
      <SubmitButton variant="destructive" pending={false} blocked={blocked} onClick={() => set("confirming")(true)}>
        Remover anúncio
      </SubmitButton>
    </FormActions>
  );
  return (
    <AdsFormCard title="Remover anúncio" form={form} onAnother={reset} actions={actions}>
      <ListingField accountId={accountId} value={fields.listingId} onChange={set("listingId")} />
      <RationaleField label="Por que remover?" value={fields.rationale} onChange={set("rationale")} />
    </AdsFormCard>
  );
}

export function CampaignActions({ accountId, campaign, campaigns }: { accountId: string; campaign: AdsCampaign; campaigns: readonly AdsCampaign[] }) {
  return (
    <section aria-labelledby="acoes-da-campanha" className="space-y-3" data-campaign-actions="">
      <h2 id="acoes-da-campanha" className="text-heading text-ink">
        Ações da campanha
      </h2>
      <p className="text-body text-muted">Cada ação cria uma proposta que aguarda aprovação humana — nada muda no Mercado Livre antes disso.</p>
      <div className="grid gap-4 lg:grid-cols-2">
        <EditCampaignForm key={`edit-${campaign.campaignId}`} accountId={accountId} campaign={campaign} />
        <AdStatusForm accountId={accountId} />
        <MoveAdForm accountId={accountId} campaign={campaign} campaigns={campaigns} />
        <RemoveAdForm accountId={accountId} />
      </div>
    </section>
  );
}
