// The initial catalogue: one proposed product per SKU, reviewed and confirmed in one go.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { readAnswer, type Rows } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { stockKeys } from "./keys";
import { CommitAnswer, type CommitResult, type PreviewGroup } from "./records";
import { bootstrapPreviewQuery } from "./stock-queries";
import { bootstrapGroups } from "./stock-rules";

// The quantity a group's field opens with: none when it did not come.
const proposedText = (g: PreviewGroup) => (g.proposedQuantity === null ? "" : String(g.proposedQuantity));

function Groups({ accountId, groups }: { accountId: string; groups: PreviewGroup[] }) {
  const client = useQueryClient();
  const [excluded, setExcluded] = useState<Set<string>>(new Set());
  const [quantities, setQuantities] = useState<Record<string, string>>(() => Object.fromEntries(groups.map((g) => [g.sku, proposedText(g)])));
  const [problem, setProblem] = useState<string | null>(null);
  const [results, setResults] = useState<Rows<CommitResult> | null>(null);
  const commit = useMutation({
    mutationFn: async (body: { groups: unknown[] }) => readAnswer(CommitAnswer, await panelApi.bootstrapCommit(accountId, body)),
    meta: { errorSubject: "Cadastro inicial do estoque mestre" },
    onSuccess: setResults,
    // An answer that could not be read may still follow a catalogue that was created.
    onSettled: async () => {
      await Promise.all(
        [stockKeys.products(accountId), stockKeys.unlinked(accountId), stockKeys.bootstrapPreview(accountId)].map((queryKey) => client.invalidateQueries({ queryKey })),
      );
    },
  });
  return (
    <form
      className="flex flex-col gap-2"
      onSubmit={(e) => {
        e.preventDefault();
        const check = bootstrapGroups(groups.filter((g) => !excluded.has(g.sku)), quantities);
        if (!check.ok) {
          setProblem(check.error);
          return;
        }
        setProblem(null);
        commit.mutate({ groups: check.groups });
      }}
    >
      <ul className="flex flex-col gap-2">
        {groups.map((g) => (
          <li key={g.sku} className="flex flex-wrap items-center gap-3" data-bootstrap-group={g.sku}>
            <input
              type="checkbox"
              aria-label={`Incluir ${g.sku}`}
              checked={!excluded.has(g.sku)}
              onChange={(e) =>
                setExcluded((current) => {
                  const next = new Set(current);
                  if (e.target.checked) next.delete(g.sku);
                  else next.add(g.sku);
                  return next;
                })
              }
            />
            <span className="font-mono text-body text-ink">{g.sku}</span>
            <span className="text-caption text-muted">{`${g.listings.length} ${g.listings.length === 1 ? "anúncio" : "anúncios"}`}</span>
            <Input
              aria-label={`Saldo de ${g.sku}`}
              inputMode="numeric"
              // An emptied field still says what it will take: the proposed quantity.
              placeholder={proposedText(g)}
              className="h-8 w-28"
              value={quantities[g.sku] ?? ""}
              onChange={(e) => setQuantities({ ...quantities, [g.sku]: e.target.value })}
            />
          </li>
        ))}
      </ul>
      {problem && (
        <p role="alert" className="text-caption text-negative">
          {problem}
        </p>
      )}
      <div>
        <Button type="submit" size="sm" disabled={commit.isPending}>
          Confirmar cadastro
        </Button>
      </div>
      {results && (
        <div data-bootstrap-results="">
          <ul className="flex flex-col gap-1">
            {results.rows.map((r) => (
              <li key={r.sku} className={r.status === "created" ? "text-caption text-ink" : "text-caption text-negative"}>
                {r.status === "created" ? `${r.sku}: criado` : `${r.sku}: falhou — ${r.error ?? r.status ?? "—"}`}
              </li>
            ))}
          </ul>
          <LeftOutNote count={results.leftOut} />
        </div>
      )}
    </form>
  );
}

export function BootstrapPanel({ accountId, onClose }: { accountId: string; onClose: () => void }) {
  const preview = useQuery(bootstrapPreviewQuery(accountId));
  return (
    <Card kind="grade" data-bootstrap-panel="">
      <div className="flex items-start justify-between gap-3">
        <CardTitle>Cadastro inicial — revise antes de confirmar</CardTitle>
        <Button size="sm" variant="ghost" onClick={onClose}>
          Fechar
        </Button>
      </div>
      <p className="mb-3 text-body text-muted">
        Cada grupo abaixo propõe o maior saldo entre os anúncios do mesmo SKU. Ajuste o número, desmarque o que não quiser criar agora.
      </p>
      <QueryState
        query={preview}
        loadingLabel="Buscando anúncios ainda não cadastrados…"
        emptyTitle="Nenhum anúncio com SKU aguardando cadastro — tudo já tem produto ou vínculo."
        isEmpty={(d) => d.rows.length === 0}
      >
        {({ rows }) => <Groups accountId={accountId} groups={rows} />}
      </QueryState>
      <LeftOutNote count={preview.data?.leftOut ?? 0} />
    </Card>
  );
}
