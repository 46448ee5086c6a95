// "Despesas fixas": how they are shared among listings in the DRE, and each month's entries.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { formatMoney } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { ALLOCATION_METHODS, checkFixedExpense, currentMonth } from "./financial-rules";
import { allocationQuery, fixedExpensesQuery, type FixedExpense } from "./financial-queries";
import { financialKeys } from "./keys";

// What an expense or the allocation changes: the month's entries, the coverage and every DRE.
function useExpenseRefresh(accountId: string) {
  const queryClient = useQueryClient();
  return () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: financialKeys.fixedExpensesOf(accountId) }),
      queryClient.invalidateQueries({ queryKey: financialKeys.dreCoverageOf(accountId) }),
      queryClient.invalidateQueries({ queryKey: financialKeys.dreAll() }),
    ]);
}

function Allocation({ accountId }: { accountId: string }) {
  const id = useId();
  const queryClient = useQueryClient();
  const refresh = useExpenseRefresh(accountId);
  const allocation = useQuery(allocationQuery(accountId));
  const save = useMutation({
    mutationFn: (method: string) => panelApi.setFixedExpenseAllocation(accountId, method),
    meta: { errorSubject: "Método de rateio" },
    onSuccess: async () => {
      await Promise.all([queryClient.invalidateQueries({ queryKey: financialKeys.allocation(accountId) }), refresh()]);
    },
  });
  if (allocation.isError) return <LoadErrorCard error={allocation.error} bare />;
  return (
    <div className="flex flex-wrap items-center gap-2">
      <label htmlFor={id} className="text-label text-ink">
        Método de rateio
      </label>
      <Select id={id} value={allocation.data ?? ""} disabled={allocation.isPending || save.isPending} onChange={(event) => save.mutate(event.target.value)}>
        {ALLOCATION_METHODS.map((m) => (
          <option key={m.value} value={m.value}>
            {m.label}
          </option>
        ))}
      </Select>
      {save.isPending && <span className="text-caption text-muted">Salvando…</span>}
      {save.isError && (
        <span role="alert" className="text-caption text-negative">
          {toApiError(save.error).message}
        </span>
      )}
    </div>
  );
}

export function FixedExpenses({ accountId, accountLabel }: { accountId: string; accountLabel: string }) {
  const monthId = useId();
  const [month, setMonth] = useState(() => currentMonth());
  const [editing, setEditing] = useState<string | null>(null);
  const [description, setDescription] = useState("");
  const [amount, setAmount] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const [removing, setRemoving] = useState<string | null>(null);
  const refresh = useExpenseRefresh(accountId);
  const expenses = useQuery(fixedExpensesQuery(accountId, month));

  const clear = () => {
    setEditing(null);
    setDescription("");
    setAmount("");
    setProblem(null);
  };
  const write = useMutation({
    mutationFn: (body: { competencyMonth: string; description: string; amount: number }) =>
      editing ? panelApi.updateFixedExpense(accountId, editing, body) : panelApi.createFixedExpense(accountId, body),
    meta: { errorSubject: "Despesa fixa" },
    onSuccess: async () => {
      clear();
      await refresh();
    },
    onError: (error) => setProblem(toApiError(error).message),
  });
  const remove = useMutation({
    mutationFn: (expenseId: string) => panelApi.deleteFixedExpense(accountId, expenseId),
    meta: { errorSubject: "Despesa fixa" },
    onMutate: (expenseId) => setRemoving(expenseId),
    onSettled: () => setRemoving(null),
    onSuccess: refresh,
  });
  const submit = () => {
    const check = checkFixedExpense(description, amount);
    if (!check.ok) {
      setProblem(check.error);
      return;
    }
    setProblem(null);
    write.mutate({ competencyMonth: month, ...check.value });
  };

  const columns: Column<FixedExpense>[] = [
    { key: "description", header: "Descrição", cell: (row) => row.description ?? "—", exportValue: (row) => row.description ?? "" },
    { key: "amount", header: "Valor", align: "right", cell: (row) => formatMoney(row.amount), exportValue: (row) => row.amount },
    {
      key: "actions",
      header: "Ações",
      cell: (row) => (
        <div className="flex gap-1">
          <Button
            size="sm"
            variant="ghost"
            onClick={() => {
              setEditing(row.id);
              setDescription(row.description ?? "");
              setAmount(row.amount === null ? "" : String(row.amount).replace(".", ","));
              setProblem(null);
            }}
          >
            Editar
          </Button>
          <Button size="sm" variant="ghost" disabled={removing === row.id} onClick={() => remove.mutate(row.id)}>
            {removing === row.id ? "Removendo…" : "Remover"}
          </Button>
        </div>
      ),
    },
  ];

  return (
    <Card kind="pagina" data-fixed-expenses="">
      <CardTitle>Despesas fixas</CardTitle>
      <div className="mt-3 space-y-4">
        <Allocation accountId={accountId} />
        <section className="space-y-3">
          <h3 className="text-heading text-ink">Lançamentos do mês</h3>
          <div className="flex flex-wrap items-center gap-2">
            <label htmlFor={monthId} className="text-label text-ink">
              Mês de competência
            </label>
            <Input
              id={monthId}
              type="month"
              value={month}
              onChange={(event) => {
                setMonth(event.target.value);
                clear();
              }}
              className="h-10 w-44"
            />
          </div>
          <form
            className="flex flex-wrap items-end gap-2"
            data-expense-form=""
            onSubmit={(event) => {
              event.preventDefault();
              submit();
            }}
          >
            <label className="space-y-1 text-label text-ink">
              <span className="block">Descrição</span>
              <Input value={description} placeholder="Ex.: Aluguel do galpão" onChange={(event) => setDescription(event.target.value)} className="h-10 w-72" />
            </label>
            <label className="space-y-1 text-label text-ink">
              <span className="block">Valor (R$)</span>
              <Input value={amount} inputMode="decimal" onChange={(event) => setAmount(event.target.value)} className="h-10 w-32" />
            </label>
            <Button type="submit" disabled={write.isPending}>
              {write.isPending ? "Salvando…" : editing ? "Salvar edição" : "Adicionar"}
            </Button>
            {editing && (
              <Button variant="ghost" onClick={clear}>
                Cancelar
              </Button>
            )}
          </form>
          {problem && (
            <p role="alert" className="text-caption text-negative">
              {problem}
            </p>
          )}
          {expenses.isPending ? (
            <SkeletonTable columns={3} />
          ) : expenses.isError ? (
            <LoadErrorCard error={expenses.error} bare />
          ) : (
            <>
              <DataTable
                columns={columns}
                rows={expenses.data.expenses.rows}
                rowKey={(row) => row.id}
                density="compact"
                emptyState={{ title: "Nenhuma despesa cadastrada neste mês", description: "Adicione as despesas fixas do mês acima para o DRE ratear." }}
                exportFilename={exportFileName(["despesas-fixas", accountLabel, month])}
              />
              <LeftOutNote count={expenses.data.expenses.leftOut} />
            </>
          )}
        </section>
      </div>
    </Card>
  );
}
