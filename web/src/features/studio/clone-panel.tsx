// The clone of an own listing into a new draft: the product brief, its checks (shown from the first
// submit on) and, once the draft exists, what the server made of it.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { Field, SubmitErrors } from "@/domain/proposal-kit/form-parts";
import { ListingPicker } from "@/domain/proposal-kit/listing-picker";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { studioKeys } from "./keys";
import { CloneResultAnswer } from "./studio-answers";
import {
  CONDITION_OPTIONS,
  EMPTY_CLONE_BRIEF,
  ORIGINALITY_OPTIONS,
  cloneBriefErrors,
  cloneRequestBody,
  cloneStatusLine,
  type CloneBrief,
  type CloneResult,
} from "./studio-rules";

type TextKey = Exclude<keyof CloneBrief, "sourceItemId" | "originality" | "condition">;

const TEXT_FIELDS: readonly { key: TextKey; label: string; lines?: number }[] = [
  { key: "productName", label: "Nome do produto" },
  { key: "whatItIs", label: "O que é o produto", lines: 2 },
  { key: "purpose", label: "Para que serve", lines: 2 },
  { key: "targetAudience", label: "Público-alvo" },
  { key: "brand", label: "Marca" },
];

const LIST_FIELDS: readonly { key: TextKey; label: string }[] = [
  { key: "includedItems", label: "Itens inclusos (um por linha)" },
  { key: "differentiators", label: "Diferenciais (um por linha)" },
];

function ChoiceField({
  label,
  options,
  value,
  onChange,
}: {
  label: string;
  options: readonly (readonly [string, string])[];
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <Field label={label}>
      {(id) => (
        <Select id={id} value={value} onChange={(event) => onChange(event.target.value)}>
          {options.map(([code, text]) => (
            <option key={code} value={code}>
              {text}
            </option>
          ))}
        </Select>
      )}
    </Field>
  );
}

function CloneResultView({ result, onBack }: { result: CloneResult; onBack: () => void }) {
  return (
    <div className="space-y-2" data-clone-result={result.draftId ?? ""}>
      <h3 className="text-heading text-ink">Rascunho criado</h3>
      <p className="font-mono text-caption text-ink">{result.draftId ?? "—"}</p>
      <p className="text-body text-ink">{cloneStatusLine(result)}</p>
      {result.policy && <p className="text-body text-muted">{result.policy}</p>}
      <Button variant="secondary" onClick={onBack}>
        Voltar aos rascunhos
      </Button>
    </div>
  );
}

export function ClonePanel({ accountId, onClose }: { accountId: string; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [brief, setBrief] = useState<CloneBrief>(EMPTY_CLONE_BRIEF);
  const [submitted, setSubmitted] = useState(false);
  const clone = useMutation({
    mutationFn: async (body: Record<string, unknown>) => readAnswer(CloneResultAnswer, await panelApi.cloneListingToDraft(accountId, body)),
    onSuccess: () => {
      setBrief(EMPTY_CLONE_BRIEF);
      setSubmitted(false);
      void queryClient.invalidateQueries({ queryKey: studioKeys.drafts(accountId) });
    },
  });
  const errors = cloneBriefErrors(brief);
  const set = (key: keyof CloneBrief) => (value: string) => setBrief((current) => ({ ...current, [key]: value }));

  const submit = () => {
    setSubmitted(true);
    if (errors.length === 0) clone.mutate(cloneRequestBody(brief));
  };

  return (
    <Card kind="grade" as="section" aria-label="Clonar anúncio próprio" className="space-y-3" data-clone-panel="">
      {clone.isSuccess ? (
        <CloneResultView result={clone.data} onBack={onClose} />
      ) : (
        <>
          <Field label="Anúncio-base">
            {(id) => (
              <>
                <p className="text-caption text-muted">
                  Precisa ser um anúncio seu — desta conta ou de outra conta que você acessa. Conteúdo de concorrente nunca é clonado.
                </p>
                <ListingPicker id={id} accountId={accountId} value={brief.sourceItemId} onChange={set("sourceItemId")} placeholder="Anúncio-base do clone — MLB, SKU ou nome" />
              </>
            )}
          </Field>
          <div className="grid gap-3 md:grid-cols-2">
            {TEXT_FIELDS.map((field) => (
              <Field key={field.key} label={field.label}>
                {(id) =>
                  field.lines ? (
                    <Textarea id={id} rows={field.lines} value={brief[field.key]} onChange={(event) => set(field.key)(event.target.value)} />
                  ) : (
                    <Input id={id} autoComplete="off" value={brief[field.key]} onChange={(event) => set(field.key)(event.target.value)} />
                  )
                }
              </Field>
            ))}
            <ChoiceField label="Originalidade" options={ORIGINALITY_OPTIONS} value={brief.originality} onChange={set("originality")} />
            <ChoiceField label="Condição" options={CONDITION_OPTIONS} value={brief.condition} onChange={set("condition")} />
            {LIST_FIELDS.map((field) => (
              <Field key={field.key} label={field.label}>
                {(id) => <Textarea id={id} rows={4} value={brief[field.key]} onChange={(event) => set(field.key)(event.target.value)} />}
              </Field>
            ))}
          </div>
          <Field label="Título do clone (vazio herda o do anúncio-base)">
            {(id) => <Input id={id} autoComplete="off" value={brief.title} onChange={(event) => set("title")(event.target.value)} />}
          </Field>
          {submitted && <SubmitErrors errors={errors} />}
          {clone.isError && (
            <p role="alert" className="text-body text-negative" data-clone-error="">
              {toApiError(clone.error).message}
            </p>
          )}
          <div className="flex flex-wrap gap-2">
            <Button disabled={clone.isPending} onClick={submit}>
              {clone.isPending ? "Clonando…" : "Criar rascunho"}
            </Button>
            <Button variant="ghost" onClick={onClose}>
              Cancelar
            </Button>
          </div>
        </>
      )}
    </Card>
  );
}
