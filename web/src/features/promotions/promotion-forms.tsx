// The promotion proposal forms. Each sends a proposal that waits for a person's approval; nothing
// here changes the marketplace. After each one the pending queue is asked again.
import { useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { ChoiceButtons, Field, FormActions, ProposalFormFrame, RationaleField, SubmitButton, TextField } from "@/domain/proposal-kit/form-parts";
import { ListingPicker } from "@/domain/proposal-kit/listing-picker";
import { useProposalSubmit, type CreatedProposal, type SentProposal } from "@/domain/proposal-kit/submit";
import { Button } from "@/ui/widgets/button";
import { promotionKeys } from "./keys";
import {
  deleteCampaignDraft,
  exclusionDraft,
  itemEditDraft,
  removeFromAllDraft,
  type Draft,
  type ExclusionFields,
  type ExclusionScope,
  type ExclusionState,
} from "./form-rules";
import { refetchPending, sendCampaignProposal, sendItemProposal } from "./promotions-queries";

export type ProposalRoute = "campaign" | "item";

// One form's sending: every message at once, nothing sent while one is listed; a created
// proposal refreshes the pending queue and, for campaigns, the account's campaigns.
export function usePromotionForm(accountId: string, route: ProposalRoute, errorSubject?: string, onCreated?: (created: CreatedProposal, sent: SentProposal) => void) {
  const client = useQueryClient();
  const [errors, setErrors] = useState<string[]>([]);
  const sender = useProposalSubmit({
    send: route === "campaign" ? sendCampaignProposal(accountId) : sendItemProposal(accountId),
    errorSubject,
    onCreated: (created, sent) => {
      void refetchPending(client);
      if (route === "campaign") void client.invalidateQueries({ queryKey: promotionKeys.campaignsOverview(accountId) });
      onCreated?.(created, sent);
    },
  });
  const send = (draft: Draft) => {
    setErrors(draft.errors);
    if (draft.request) sender.submit(draft.request, draft.keyPrefix, draft.keyTarget);
  };
  const again = () => {
    setErrors([]);
    sender.reset();
  };
  return { errors, sender, send, again };
}

export type PromotionForm = ReturnType<typeof usePromotionForm>;

export function PromotionFormCard({ title, form, onAnother, actions, children }: { title: string; form: PromotionForm; onAnother: () => void; actions: ReactNode; children: ReactNode }) {
  return (
    <ProposalFormFrame
      title={title}
      created={form.sender.created}
      errors={form.errors}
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

// A destructive proposal: the first press asks, the second sends.
function ConfirmedActions({
  form,
  label,
  question,
  confirmLabel,
  onSend,
  onCancel,
}: {
  form: PromotionForm;
  label: string;
  question: string;
  confirmLabel: string;
  onSend: () => void;
  onCancel?: () => void;
}) {
  const [confirming, setConfirming] = useState(false);
  if (confirming) {
    return (
      <div className="space-y-2" data-confirm="">
        <p className="text-body text-warning">{question}</p>
        <FormActions>
          <Button variant="secondary" onClick={() => setConfirming(false)}>
            Cancelar
          </Button>
          <SubmitButton variant="destructive" pending={form.sender.pending} blocked={false} onClick={onSend}>
            {confirmLabel}
          </SubmitButton>
        </FormActions>
      </div>
    );
  }
  return (
    <FormActions>
      <Button variant="destructive" onClick={() => setConfirming(true)}>
        {label}
      </Button>
      {onCancel && (
        <Button variant="secondary" onClick={onCancel}>
          Cancelar
        </Button>
      )}
    </FormActions>
  );
}

const DELETE_QUESTION =
  "Tem certeza? A proposta ainda depende de aprovação humana, mas depois de aprovada a campanha é excluída da MELI — não tem desfazer.";

export function DeleteCampaignForm({ accountId, promotionId, name, onClose }: { accountId: string; promotionId: string; name: string; onClose: () => void }) {
  const [rationale, setRationale] = useState("");
  const form = usePromotionForm(accountId, "campaign", `Excluir campanha ${name}`);
  return (
    <PromotionFormCard
      title="Excluir campanha"
      form={form}
      onAnother={onClose}
      actions={
        <ConfirmedActions
          form={form}
          label="Excluir campanha"
          question={DELETE_QUESTION}
          confirmLabel="Confirmar exclusão"
          onSend={() => form.send(deleteCampaignDraft(promotionId, rationale))}
          onCancel={onClose}
        />
      }
    >
      <p className="text-body text-ink">
        Excluir a campanha {name} ({promotionId}).
      </p>
      <RationaleField label="Por que excluir?" value={rationale} onChange={setRationale} />
    </PromotionFormCard>
  );
}

const SCOPE_CHOICES = [
  { value: "seller", label: "Conta inteira" },
  { value: "item", label: "Item específico" },
] as const;

const STATE_CHOICES = [
  { value: "exclude", label: "Excluir" },
  { value: "include", label: "Remover exclusão" },
] as const;

const START_EXCLUSION: ExclusionFields = { scope: "seller", listingId: "", desired: null, rationale: "" };

export function ExclusionForm({ accountId }: { accountId: string }) {
  const [fields, setFields] = useState<ExclusionFields>(START_EXCLUSION);
  const set =
    <K extends keyof ExclusionFields>(key: K) =>
    (value: ExclusionFields[K]) =>
      setFields((f) => ({ ...f, [key]: value }));
  const form = usePromotionForm(accountId, "campaign", "Exclusão de participação em promoções");
  return (
    <section aria-labelledby="exclusao-de-promocoes" className="space-y-3" data-exclusion="">
      <h2 id="exclusao-de-promocoes" className="text-heading text-ink">
        Exclusão de participação em promoções
      </h2>
      <PromotionFormCard
        title="Alternar exclusão de lista de promoções"
        form={form}
        onAnother={() => setFields(START_EXCLUSION)}
        actions={
          <FormActions>
            <SubmitButton pending={form.sender.pending} blocked={false} onClick={() => form.send(exclusionDraft(fields))}>
              Criar proposta
            </SubmitButton>
          </FormActions>
        }
      >
        <p className="text-caption text-muted">O estado atual da exclusão não pode ser lido daqui: escolha o estado que você quer que fique valendo.</p>
        <ChoiceButtons<ExclusionScope> label="Escopo" choices={SCOPE_CHOICES} value={fields.scope} onChange={set("scope")} />
        {fields.scope === "item" && (
          <Field label="ID do anúncio (MLB)">
            {(id) => <ListingPicker id={id} accountId={accountId} value={fields.listingId} onChange={set("listingId")} placeholder="ex.: MLB1234567890" />}
          </Field>
        )}
        <ChoiceButtons<ExclusionState> label="Estado desejado" choices={STATE_CHOICES} value={fields.desired} onChange={set("desired")} />
        <RationaleField label="Por que essa mudança?" value={fields.rationale} onChange={set("rationale")} />
      </PromotionFormCard>
    </section>
  );
}

export function ItemEditForm({ accountId, itemId, promotionId }: { accountId: string; itemId: string; promotionId: string }) {
  const start = { dealPrice: "", topDealPrice: "", rationale: "" };
  const [fields, setFields] = useState(start);
  const set = (key: keyof typeof start) => (value: string) => setFields((f) => ({ ...f, [key]: value }));
  const form = usePromotionForm(accountId, "item", `Editar promoção do item ${itemId}`);
  return (
    <PromotionFormCard
      title="Editar promoção deste item"
      form={form}
      onAnother={() => setFields(start)}
      actions={
        <FormActions>
          <SubmitButton pending={form.sender.pending} blocked={false} onClick={() => form.send(itemEditDraft(itemId, promotionId, fields))}>
            Criar proposta
          </SubmitButton>
        </FormActions>
      }
    >
      <p className="text-body text-ink">Editar o preço com desconto deste anúncio nesta promoção ({promotionId}).</p>
      <TextField label="Preço com desconto" value={fields.dealPrice} onChange={set("dealPrice")} placeholder="ex.: 149,90" />
      <TextField label="Preço com desconto máximo (opcional)" value={fields.topDealPrice} onChange={set("topDealPrice")} placeholder="sem máximo" />
      <RationaleField label="Por que essa mudança?" value={fields.rationale} onChange={set("rationale")} />
    </PromotionFormCard>
  );
}

const REMOVE_QUESTION =
  "Tem certeza? A proposta ainda depende de aprovação humana, mas depois de aprovada o item sai de TODAS as promoções em que está indicado, não só desta.";

export function RemoveFromAllForm({ accountId, itemId }: { accountId: string; itemId: string }) {
  const [rationale, setRationale] = useState("");
  const form = usePromotionForm(accountId, "item", `Remover ${itemId} de todas as promoções`);
  return (
    <PromotionFormCard
      title="Remover de todas as promoções"
      form={form}
      onAnother={() => setRationale("")}
      actions={
        <ConfirmedActions
          form={form}
          label="Remover de todas as promoções"
          question={REMOVE_QUESTION}
          confirmLabel="Confirmar remoção"
          onSend={() => form.send(removeFromAllDraft(itemId, rationale))}
        />
      }
    >
      <p className="text-body text-ink">Remover este anúncio de TODAS as promoções em que está indicado — não só desta.</p>
      <RationaleField label="Por que remover?" value={rationale} onChange={setRationale} />
    </PromotionFormCard>
  );
}
