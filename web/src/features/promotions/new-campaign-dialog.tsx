// "Nova campanha": the proposal of a seller campaign, in a modal over the promotions screen. The
// listings chosen here cannot join yet (the campaign has no id until it exists); they travel in
// the rationale for the person who indicates them afterwards.
import { useState } from "react";
import { Field, FormActions, RationaleField, SubmitButton, SubmitErrors, TextField, ProposalResult } from "@/domain/proposal-kit/form-parts";
import { ListingPicker } from "@/domain/proposal-kit/listing-picker";
import { pickerRowTitle, type PickerListing } from "@/domain/proposal-kit/listing-picker-rules";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { newCampaignDraft } from "./form-rules";
import { usePromotionForm } from "./promotion-forms";

const DESCRIPTION = "Cria proposta pra uma nova campanha SELLER_CAMPAIGN. Prazo real máximo de 14 dias na MELI.";

function DateField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return <Field label={label}>{(id) => <Input id={id} type="date" value={value} onChange={(event) => onChange(event.target.value)} />}</Field>;
}

function NewCampaignForm({ accountId, onClose, onAnother }: { accountId: string; onClose: () => void; onAnother: () => void }) {
  const [name, setName] = useState("");
  const [startDate, setStartDate] = useState("");
  const [finishDate, setFinishDate] = useState("");
  const [maxDurationDays, setMaxDurationDays] = useState("");
  const [search, setSearch] = useState("");
  const [listings, setListings] = useState<PickerListing[]>([]);
  const [rationale, setRationale] = useState("");
  const [sentListings, setSentListings] = useState(0);
  const form = usePromotionForm(accountId, "campaign", "Nova campanha", () => setSentListings(listings.length));
  const ids = listings.map((l) => l.itemId);

  if (form.sender.created) {
    return (
      <div className="space-y-3" data-new-campaign-result="">
        <ProposalResult created={form.sender.created} onAnother={onAnother} />
        {sentListings > 0 && (
          <p className="text-body text-warning" data-new-campaign-reminder="">
            Depois que a campanha existir, indique cada anúncio escolhido com o preço dele em "Editar promoção deste item".
          </p>
        )}
      </div>
    );
  }

  return (
    <div className="space-y-3 pb-2" data-new-campaign-form="">
      <TextField label="Nome" value={name} onChange={setName} />
      <div className="grid gap-3 sm:grid-cols-2">
        <DateField label="Data início" value={startDate} onChange={setStartDate} />
        <DateField label="Data fim" value={finishDate} onChange={setFinishDate} />
      </div>
      <TextField label="Duração máxima em dias (opcional)" value={maxDurationDays} onChange={setMaxDurationDays} placeholder="padrão: 14" />
      <Field label="Anúncios que devem entrar nesta campanha (opcional)">
        {(id) => (
          <div className="space-y-2">
            <p className="text-caption text-muted">Um anúncio só pode ser indicado depois que a campanha existir: a lista vai junto na justificativa da proposta.</p>
            <ListingPicker
              id={id}
              accountId={accountId}
              value={search}
              onChange={setSearch}
              placeholder="Buscar anúncio pra adicionar…"
              excludeIds={ids}
              onPick={(listing) => setListings((list) => (list.some((l) => l.itemId === listing.itemId) ? list : [...list, listing]))}
            />
            {listings.length === 0 ? (
              <p className="text-caption text-muted">Nenhum anúncio escolhido ainda.</p>
            ) : (
              <ul className="space-y-1" data-chosen-listings="">
                {listings.map((listing) => (
                  <li key={listing.itemId} className="flex items-center justify-between gap-3 text-body">
                    <span className="min-w-0 truncate">
                      <span className="font-mono">{listing.itemId}</span> · {pickerRowTitle(listing)}
                    </span>
                    <Button size="sm" variant="ghost" aria-label={`Remover ${listing.itemId}`} onClick={() => setListings((list) => list.filter((l) => l.itemId !== listing.itemId))}>
                      Remover
                    </Button>
                  </li>
                ))}
              </ul>
            )}
          </div>
        )}
      </Field>
      <RationaleField label="Por que essa campanha?" value={rationale} onChange={setRationale} />
      <SubmitErrors errors={form.errors} />
      <FormActions className="justify-end">
        <Button variant="secondary" onClick={onClose}>
          Cancelar
        </Button>
        <SubmitButton
          pending={form.sender.pending}
          blocked={false}
          onClick={() => form.send(newCampaignDraft({ name, startDate, finishDate, maxDurationDays, listingIds: ids, rationale }, new Date()))}
        >
          Criar proposta
        </SubmitButton>
      </FormActions>
    </div>
  );
}

export function NewCampaignDialog({ accountId, open, onClose }: { accountId: string; open: boolean; onClose: () => void }) {
  // "Criar outra proposta" starts the form over with a new key.
  const [round, setRound] = useState(0);
  return (
    <ModalDialog open={open} onClose={onClose} title="Nova campanha" description={DESCRIPTION} wide dataAttributes={{ "data-new-campaign": "" }}>
      <NewCampaignForm key={round} accountId={accountId} onClose={onClose} onAnother={() => setRound((r) => r + 1)} />
    </ModalDialog>
  );
}
