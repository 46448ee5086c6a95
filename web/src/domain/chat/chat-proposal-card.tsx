// A proposal the agent created, looked up in the pending queue: while it is pending (or the user
// is acting on it) the review card itself, else a note that it left the queue.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { pendingProposalsQuery, refreshQueues } from "@/domain/proposals/proposal-queries";
import { ProposalCard } from "@/domain/proposals/proposal-card";
import type { Proposal } from "@/domain/proposals/proposal";
import { StatusBadge } from "@/ui/widgets/status-badge";

function Note({ children, id, state }: { children: ReactNode; id?: string; state: string }) {
  return (
    <div data-chat-proposal={state} className="w-full space-y-1 rounded-md border border-line p-3 text-body text-ink">
      {children}
      {id && <p className="font-mono text-caption text-muted">{id}</p>}
    </div>
  );
}

export function ChatProposalCard({ proposalId }: { proposalId: string }) {
  const client = useQueryClient();
  const queue = useQuery(pendingProposalsQuery());
  const [engaged, setEngaged] = useState<Proposal | null>(null);
  const [dismissed, setDismissed] = useState(false);

  const found = queue.data?.find((proposal) => proposal.id === proposalId) ?? null;
  const proposal = dismissed ? null : (found ?? engaged);

  if (proposal) {
    return (
      <div data-chat-proposal="actionable" data-proposal-id={proposalId} className="w-full space-y-2">
        <StatusBadge tone="warning">Proposta do agente</StatusBadge>
        <p className="text-caption text-muted">
          O agente apenas propôs esta alteração. Nada é escrito no Mercado Livre sem a sua aprovação e execução abaixo.
        </p>
        <ProposalCard
          proposal={proposal}
          onEngage={(copy) => setEngaged(copy)}
          onSettled={() => void refreshQueues(client)}
          onDismiss={() => {
            setDismissed(true);
            void refreshQueues(client);
          }}
        />
      </div>
    );
  }
  if (!dismissed && queue.isPending) return <Note state="loading">Carregando o estado da proposta…</Note>;
  if (!dismissed && queue.isError) {
    return (
      <Note state="error" id={proposalId}>
        Não foi possível carregar o estado desta proposta agora.
      </Note>
    );
  }
  return (
    <Note state="gone" id={proposalId}>
      <StatusBadge tone="neutral">Proposta</StatusBadge>
      <p>Esta proposta não está mais pendente.</p>
      <p className="text-caption text-muted">
        Ela pode já ter sido executada, rejeitada ou expirada — não é mais possível aprovar ou executar por aqui.
      </p>
    </Note>
  );
}
