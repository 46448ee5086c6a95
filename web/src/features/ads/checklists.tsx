// "Checklists de campanha por sugestão": after a campaign made from a suggestion is executed, the
// seller confirms having added its items on the marketplace.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { CHECKLIST_BADGES, checklistState, missingItemIds } from "./analyses-rules";
import { adsChecklistsQuery } from "./ads-queries";
import { ConfirmAnswerShape, type Checklist } from "./ads-types";
import { adsKeys } from "./keys";
import { campaignPath } from "./paths";

const BORDER = { ready_to_confirm: "border-l-warning", confirmed: "border-l-positive", awaiting_proposal: "border-l-line-strong", dismissed: "border-l-line-strong" } as const;

function ChecklistCard({ accountId, checklist }: { accountId: string; checklist: Checklist }) {
  const client = useQueryClient();
  const [lastMissing, setLastMissing] = useState<string[] | undefined>(undefined);
  const confirm = useMutation({
    mutationFn: () => panelApi.confirmAdsCampaignGroupChecklist(checklist.id).then(reads(ConfirmAnswerShape)),
    onSuccess: (answer) => {
      setLastMissing(answer.missingItemIds?.rows);
      void client.invalidateQueries({ queryKey: adsKeys.checklists(accountId) });
    },
  });
  const state = checklistState(checklist);
  const badge = CHECKLIST_BADGES[state];
  const items = checklist.itemIds;
  const missing = new Set(missingItemIds(checklist, lastMissing));
  const confirmedCount = items.filter((id) => !missing.has(id)).length;
  return (
    <Card kind="grade" as="article" className={cx("space-y-2 border-l-4", BORDER[state])} data-checklist={checklist.id} data-state={state}>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h3 className="text-body font-semibold text-ink">{`Categoria ${checklist.categoryId ?? "—"}`}</h3>
        <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
      </div>
      <p className="text-caption text-ink">
        <span className="font-mono">{`${confirmedCount}/${items.length}`}</span> produto(s) confirmado(s) no Mercado Livre
        {checklist.campaignId && (
          <>
            {" — campanha "}
            <Link to={campaignPath(checklist.campaignId)} className="hover:text-accent-ink">
              {checklist.campaignId}
            </Link>
          </>
        )}
      </p>
      {(state === "ready_to_confirm" || state === "confirmed") && (
        <ul className="space-y-1">
          {items.map((id) => (
            <li key={id} className="flex items-center gap-3 font-mono text-caption">
              <span className="text-ink">{id}</span>
              {missing.has(id) ? <StatusBadge tone="neutral">Pendente</StatusBadge> : <StatusBadge tone="positive">Confirmado</StatusBadge>}
            </li>
          ))}
        </ul>
      )}
      {state === "awaiting_proposal" && (
        <p className="text-caption text-muted">Aguardando aprovação da campanha — a confirmação libera assim que a proposta ligada for executada.</p>
      )}
      {state === "ready_to_confirm" && (
        <Button size="sm" disabled={confirm.isPending} onClick={() => confirm.mutate()}>
          {confirm.isPending ? "Confirmando…" : "Confirmar que adicionei os itens no Mercado Livre"}
        </Button>
      )}
    </Card>
  );
}

export function Checklists({ accountId }: { accountId: string }) {
  const query = useQuery(adsChecklistsQuery(accountId));
  return (
    <section aria-labelledby="checklists" className="space-y-3" data-checklists="">
      <h2 id="checklists" className="text-heading text-ink">
        Checklists de campanha por sugestão
      </h2>
      <QueryState
        query={query}
        isEmpty={(list) => list.rows.length === 0}
        loadingLabel="Carregando checklists…"
        emptyTitle="Nenhum checklist ainda"
        emptyDescription="Crie uma campanha a partir de uma sugestão de agrupamento acima para ver o checklist aqui."
      >
        {(list) => (
          <div className="grid gap-3 lg:grid-cols-2">
            {list.rows.map((c) => (
              <ChecklistCard key={c.id} accountId={accountId} checklist={c} />
            ))}
          </div>
        )}
      </QueryState>
      <LeftOutNote count={query.data?.leftOut ?? 0} />
    </section>
  );
}
