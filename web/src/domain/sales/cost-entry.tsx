// The inline product cost: one field and its button. A failed save keeps what was typed and says
// why in a toast; a saved one says so for a moment before the saved handler hands the place back.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useEffect, useId, useRef, useState } from "react";
import { panelApi } from "@/api/panel";
import { Button, type ButtonVariant } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { checkCost, COST_SAVED, COST_SAVED_NOTICE_MS, INVALID_COST, type ProductCostRecord } from "./cost-rules";

export interface CostEntryProps {
  accountId: string;
  itemId: string;
  currency?: string;
  // Refreshed by prefix once the cost is saved.
  refreshKeys: QueryKey[];
  // Called once "Custo salvo." has been on screen for a while, so the place it hands back to (the
  // margin, the approved cost) does not take the word away before it is read.
  onSaved?: () => void;
  buttonVariant?: ButtonVariant;
}

export function CostEntry({ accountId, itemId, currency = "BRL", refreshKeys, onSaved, buttonVariant = "primary" }: CostEntryProps) {
  const queryClient = useQueryClient();
  const fieldId = useId();
  const [unitCost, setUnitCost] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const onSavedRef = useRef(onSaved);
  onSavedRef.current = onSaved;
  const save = useMutation({
    mutationFn: (record: ProductCostRecord) => panelApi.upsertProductCost(accountId, { ...record }),
    meta: { errorSubject: `Custo do ${itemId}` },
    onSuccess: () => Promise.all(refreshKeys.map((queryKey) => queryClient.invalidateQueries({ queryKey }))),
  });
  const saved = save.isSuccess;
  useEffect(() => {
    if (!saved) return;
    const timer = setTimeout(() => onSavedRef.current?.(), COST_SAVED_NOTICE_MS);
    return () => clearTimeout(timer);
  }, [saved]);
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
      {saved && (
        <span role="status" className="text-caption text-positive" data-cost-saved="">
          {COST_SAVED}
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
