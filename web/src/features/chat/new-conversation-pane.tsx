// A conversation not yet created: its first message, and the proposal it was started from.
import { useQuery } from "@tanstack/react-query";
import { ChatBadges } from "@/domain/chat/chat-badges-view";
import { ChatComposer } from "@/domain/chat/chat-composer";
import { kindShortLabel, riskLabel } from "@/domain/proposals/proposal-language";
import { formatMoney } from "@/ui/format/numbers";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { proposalContextLine } from "./chat-screen-rules";
import { proposalContextQuery } from "./proposal-context-query";

export function ProposalContextCard({ proposalId }: { proposalId: string }) {
  const query = useQuery(proposalContextQuery(proposalId));
  if (query.isPending) {
    return (
      <p data-proposal-context="loading" className="text-body text-muted">
        Carregando o contexto da proposta…
      </p>
    );
  }
  const context = query.isError ? null : query.data;
  if (!context) {
    return (
      <div data-proposal-context="gone" className="space-y-1 rounded-md border border-line p-3 text-body text-ink">
        <StatusBadge tone="neutral">Proposta</StatusBadge>
        <p>Esta proposta não está mais disponível.</p>
        <p className="text-caption text-muted">A conversa começa sem esse contexto — pode explicar o que precisa diretamente na mensagem.</p>
      </div>
    );
  }
  const line = proposalContextLine(context, {
    kindLabel: kindShortLabel(context.operationType),
    riskLabel: riskLabel(context.riskLevel).label,
    money: formatMoney,
  });
  return (
    <div data-proposal-context="found" className="space-y-1 rounded-md border border-warning p-3 text-body text-ink">
      <p className="flex flex-wrap items-center gap-2">
        <StatusBadge tone="warning">Proposta</StatusBadge>
        <span>{line}</span>
      </p>
      {context.targetTitle && <p className="font-semibold">{context.targetTitle}</p>}
      <p>{context.rationale}</p>
      <p className="text-caption text-muted">Este resumo já é conhecido pela conversa — não precisa reexplicar conta, anúncio ou motivo.</p>
    </div>
  );
}

export interface NewConversationPaneProps {
  text: string;
  originProposalId?: string;
  creating: boolean;
  notice: string | null;
  onText(text: string): void;
  onSend(): void;
}

export function NewConversationPane({ text, originProposalId, creating, notice, onText, onSend }: NewConversationPaneProps) {
  return (
    <section data-new-conversation="" className="flex h-full min-h-0 flex-col gap-4 p-4">
      <header className="flex flex-wrap items-center justify-between gap-3">
        <h2 className="text-heading text-ink">Nova conversa</h2>
        <ChatBadges />
      </header>
      {originProposalId && <ProposalContextCard proposalId={originProposalId} />}
      <p className="text-body text-muted">Escreva a primeira mensagem — a conversa só é criada quando você enviar.</p>
      <div className="mt-auto">
        <ChatComposer
          text={text}
          onText={onText}
          onSend={onSend}
          sending={false}
          sendDisabled={creating || text.trim() === ""}
          sendLabel={creating ? "Criando conversa…" : "Enviar mensagem"}
          sendTitle={creating ? "Criando…" : "Enviar (Enter)"}
          notice={notice}
        />
      </div>
    </section>
  );
}
