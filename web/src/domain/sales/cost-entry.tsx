// The inline product cost: one field and its button. A failed save keeps what was typed and says
// why in a toast.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useId, useState } from "react";
import { panelApi } from "@/api/panel";
import { Button, type ButtonVariant } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { checkCost, INVALID_COST, type ProductCostRecord } from "./cost-rules";

export interface CostEntryProps {
  accountId: string;
  itemId: string;
  currency?: string;
  // Refreshed by prefix once the cost is saved.
  refreshKeys: QueryKey[];
  onSaved?: () => void;
  buttonVariant?: ButtonVariant;
}

export function CostEntry({ accountId, itemId, currency = "BRL", refreshKeys, onSaved, buttonVariant = "primary" }: CostEntryProps) {
  const queryClient = useQueryClient();
  const fieldId = useId();
  const [unitCost, setUnitCost] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const save = useMutation({
    mutationFn: (record: ProductCostRecord) => panelApi.upsertProductCost(accountId, { ...record }),
    meta: { errorSubject: `Custo do ${itemId}` },
    onSuccess: async () => {
      await Promise.all(refreshKeys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
      onSaved?.();
    },
  });
  const submit = () => {
    const check = checkCost(itemId, { unitCost }, currency);
    if (!check.ok) {
      setProblem(check.error || INVALID_COST);
      return;
    }
    setProblem(null);
    save.mutate(check.record);
  };
  return (
    <form
      className="flex flex-wrap items-center gap-2"
      data-cost-entry={itemId}
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <label htmlFor={fieldId} className="sr-only">
        Custo unitário de {itemId}
      </label>
      <span aria-hidden="true" className="text-caption text-muted">
        Custo unitário ({currency})
      </span>
      <Input
        id={fieldId}
        inputMode="decimal"
        value={unitCost}
        onChange={(event) => setUnitCost(event.target.value)}
        className="h-8 w-28"
        aria-invalid={problem !== null || undefined}
      />
      <Button type="submit" size="sm" variant={buttonVariant} disabled={save.isPending}>
        {save.isPending ? "Salvando…" : "Salvar custo"}
      </Button>
      {save.isSuccess && (
        <span role="status" className="text-caption text-positive">
          Custo salvo.
        </span>
      )}
      {problem && (
        <span role="alert" className="text-caption text-negative">
          {problem}
        </span>
      )}
    </form>
  );
}
