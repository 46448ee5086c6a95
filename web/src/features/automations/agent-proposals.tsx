// "Regras propostas pelo agente": the agent may propose a rule, never create one.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { panelApi } from "@/api/panel";
import { labelOf } from "@/domain/labels/tone";
import { EvidencePanel } from "@/domain/proposals";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PROPOSAL_STATUS } from "./automation-labels";
import { proposalSentence } from "./automation-rules";
import type { RuleProposal } from "./automations-answers";
import { proposalsQuery } from "./automations-queries";
import { automationKeys } from "./keys";

type Rec = Record<string, unknown>;
const text = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : null);

function Review({ id }: { id: string }) {
  const queryClient = useQueryClient();
  const noteId = useId();
  const [note, setNote] = useState("");
  const review = useMutation({
    mutationFn: (decision: "approved" | "rejected") => panelApi.reviewNotificationRuleProposal(id, decision, note.trim()),
    meta: { errorSubject: "Revisão da proposta de regra" },
    onSuccess: () =>
      Promise.all([queryClient.invalidateQueries({ queryKey: automationKeys.proposals() }), queryClient.invalidateQueries({ queryKey: automationKeys.rulesAll() })]),
  });
  return (
    <div className="mt-3 space-y-2">
      <label htmlFor={noteId} className="text-caption text-muted">
        Nota da decisão (opcional)
      </label>
      <Textarea id={noteId} rows={2} placeholder="Por que aprovar ou recusar esta regra" value={note} onChange={(e) => setNote(e.target.value)} />
      <div className="flex gap-2">
        <Button size="sm" disabled={review.isPending} onClick={() => review.mutate("approved")}>
          Aprovar e criar a regra
        </Button>
        <Button size="sm" variant="destructive" disabled={review.isPending} onClick={() => review.mutate("rejected")}>
          Rejeitar
        </Button>
      </div>
    </div>
  );
}

function ProposalCard({ proposal, canDecide }: { proposal: RuleProposal; canDecide: boolean }) {
  const id = proposal.id;
  const payload = typeof proposal.payload === "object" && proposal.payload !== null && !Array.isArray(proposal.payload) ? (proposal.payload as Rec) : null;
  const status = proposal.status ?? "";
  const badge = labelOf(PROPOSAL_STATUS, status);
  const sentence = proposalSentence(payload);
  const reviewNote = text(proposal.review_note);
  return (
    <Card kind="grade" as="article" data-rule-proposal={id}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <h3 className="text-body font-semibold text-ink">{text(payload?.name) ?? id}</h3>
        <div className="flex gap-2">
          <StatusBadge>{text(proposal.account_name) ?? "Toda a consultoria"}</StatusBadge>
          <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
        </div>
      </div>
      {text(proposal.rationale) && (
        <p className="mt-1 text-body whitespace-pre-line text-ink" data-rationale="">
          {text(proposal.rationale)}
        </p>
      )}
      <div className="mt-2">{sentence ? <p className="text-body text-ink">{sentence}</p> : <EvidencePanel evidence={payload} />}</div>
      {text(proposal.proposed_by) && <p className="mt-2 text-caption text-muted">{`Proposta por ${text(proposal.proposed_by)}`}</p>}
      {status !== "pending_approval" && reviewNote && <p className="mt-2 text-caption text-ink">{`Nota da revisão: ${reviewNote}`}</p>}
      {status === "pending_approval" &&
        (canDecide ? <Review id={id} /> : <p className="mt-2 text-caption text-muted">Só owner/admin decide sobre uma proposta de regra.</p>)}
    </Card>
  );
}

export function AgentProposals({ canDecide }: { canDecide: boolean }) {
  const proposals = useQuery(proposalsQuery());
  return (
    <section aria-labelledby="regras-propostas" className="flex flex-col gap-3">
      <h2 id="regras-propostas" className="text-heading text-ink">
        Regras propostas pelo agente
      </h2>
      <p className="text-body text-muted">
        O agente pode PROPOR uma regra, nunca criá-la: nada aqui vigia a conta nem envia mensagem antes de uma aprovação humana.
      </p>
      <QueryState
        query={proposals}
        isEmpty={(data) => data.rows.length === 0 && data.leftOut === 0}
        loadingLabel="Carregando propostas…"
        emptyTitle="Nenhuma proposta de regra"
        emptyDescription="Quando o agente sugerir uma regra nova a partir do que observou na carteira, ela aparece aqui para você decidir."
      >
        {(list) => (
          <>
            {list.rows.map((p) => (
              <ProposalCard key={p.id} proposal={p} canDecide={canDecide} />
            ))}
            <LeftOutNote count={list.leftOut} />
          </>
        )}
      </QueryState>
    </section>
  );
}
