// "Recomendações": automatic suggestions; accepting one creates a proposal, never executes it.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { MISSING } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { discardReasonError, evidencePairs, recommendationType, refreshSentence } from "./analyses-rules";
import { adsRecommendationsQuery } from "./ads-queries";
import { AcceptAnswerShape, RefreshAnswerShape, type Recommendation } from "./ads-types";
import { adsKeys } from "./keys";
import { campaignPath } from "./paths";

interface AcceptedNotice {
  recommendationId: string;
  // The accept's answer may lack it: the notice still says a proposal was made.
  proposalId: string | undefined;
  title: string;
}

function DiscardForm({ recommendation, onDiscarded, onCancel }: { recommendation: Recommendation; onDiscarded: () => void; onCancel: () => void }) {
  const [reason, setReason] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const discard = useMutation({
    mutationFn: (text: string) => panelApi.discardAdsRecommendation(recommendation.id, text),
    onSuccess: onDiscarded,
  });
  return (
    <div className="space-y-2" data-discard-form="">
      <Textarea
        rows={2}
        aria-label="Motivo do descarte"
        placeholder="Por que descartar essa recomendação? (3–500 caracteres)"
        value={reason}
        onChange={(event) => setReason(event.target.value)}
      />
      {problem && (
        <p role="alert" className="text-caption text-negative">
          {problem}
        </p>
      )}
      <div className="flex gap-3">
        <Button variant="secondary" onClick={onCancel}>
          Cancelar
        </Button>
        <Button
          variant="destructive"
          size="sm"
          disabled={discard.isPending}
          onClick={() => {
            const error = discardReasonError(reason);
            setProblem(error);
            if (error === null) discard.mutate(reason.trim());
          }}
        >
          {discard.isPending ? "Descartando…" : "Confirmar descarte"}
        </Button>
      </div>
    </div>
  );
}

function RecommendationCard({
  recommendation,
  onAccepted,
  onDiscarded,
}: {
  recommendation: Recommendation;
  onAccepted: (proposalId: string | undefined) => void;
  onDiscarded: () => void;
}) {
  const [discarding, setDiscarding] = useState(false);
  const accept = useMutation({
    mutationFn: () => panelApi.acceptAdsRecommendation(recommendation.id).then(reads(AcceptAnswerShape)),
    onSuccess: ({ proposalId }) => onAccepted(proposalId),
  });
  const type = recommendationType(recommendation.recommendationType);
  const evidence = evidencePairs(recommendation.evidence);
  const caution = recommendation.caution?.trim() ? recommendation.caution : null;
  const actionable = recommendation.actionable !== false;
  return (
    <Card kind="grade" as="article" className="space-y-2" data-recommendation={recommendation.id}>
      <div className="flex flex-wrap items-start justify-between gap-3">
        <h3 className="text-body font-semibold text-ink">{recommendation.title ?? type.label}</h3>
        <StatusBadge tone={type.tone}>{type.label}</StatusBadge>
      </div>
      {recommendation.campaignId && (
        <p className="text-caption text-muted">
          Campanha{" "}
          <Link to={campaignPath(recommendation.campaignId)} className="text-ink hover:text-accent-ink">
            {recommendation.campaignName?.trim() || recommendation.campaignId}
          </Link>
        </p>
      )}
      {evidence.length > 0 && (
        <dl className="grid grid-cols-[auto_1fr] gap-x-3 font-mono text-caption">
          {evidence.map(([key, value]) => (
            <div key={key} className="contents">
              <dt className="text-muted">{key}</dt>
              <dd className="text-ink">{value}</dd>
            </div>
          ))}
        </dl>
      )}
      {caution && <p className="text-caption text-warning">{caution}</p>}
      {!actionable && recommendation.blockedReason && <p className="text-caption text-muted">{recommendation.blockedReason}</p>}
      {discarding ? (
        <DiscardForm recommendation={recommendation} onDiscarded={onDiscarded} onCancel={() => setDiscarding(false)} />
      ) : (
        <div className="flex gap-3">
          <Button size="sm" disabled={accept.isPending || !actionable} onClick={() => accept.mutate()}>
            {accept.isPending ? "Aceitando…" : "Aceitar"}
          </Button>
          <Button size="sm" variant="secondary" onClick={() => setDiscarding(true)}>
            Descartar
          </Button>
        </div>
      )}
    </Card>
  );
}

export function Recommendations({ accountId }: { accountId: string }) {
  const client = useQueryClient();
  const list = useQuery(adsRecommendationsQuery(accountId));
  const [handled, setHandled] = useState<ReadonlySet<string>>(new Set());
  const [notices, setNotices] = useState<AcceptedNotice[]>([]);
  const [refreshLine, setRefreshLine] = useState<string | null>(null);
  const refetch = () => client.invalidateQueries({ queryKey: adsKeys.recommendations(accountId) });
  const refresh = useMutation({
    mutationFn: () => panelApi.refreshAdsRecommendations(accountId).then(reads(RefreshAnswerShape)),
    onSuccess: ({ created, total }) => {
      setRefreshLine(refreshSentence(created, total));
      void refetch();
    },
  });
  const hide = (id: string) => {
    setHandled((current) => new Set([...current, id]));
    void refetch();
  };
  const visible = { ...list, data: list.data?.rows.filter((r) => !handled.has(r.id)) };

  return (
    <section aria-labelledby="recomendacoes" className="space-y-3" data-recommendations="">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="recomendacoes" className="text-heading text-ink">
            Recomendações
          </h2>
          <p className="text-body text-muted">Sugestões automáticas de ação — aceitar cria uma proposta, nunca executa direto.</p>
        </div>
        <Button size="sm" variant="secondary" disabled={refresh.isPending} onClick={() => refresh.mutate()}>
          {refresh.isPending ? "Atualizando…" : "Atualizar recomendações"}
        </Button>
      </div>
      {refreshLine && <p className="text-caption text-muted">{refreshLine}</p>}
      {notices.map((notice) => (
        <Card key={notice.recommendationId} kind="grade" className="space-y-1" data-accepted-notice={notice.proposalId ?? ""}>
          <StatusBadge tone="positive">Proposta criada</StatusBadge>
          <p className="font-mono text-caption text-ink">{notice.proposalId ?? MISSING}</p>
          <p className="text-body text-ink">{`Proposta ${notice.proposalId ?? MISSING} criada — aguardando aprovação humana.`}</p>
          <p className="text-caption text-muted">{notice.title}</p>
          <Button size="sm" variant="secondary" onClick={() => setNotices((all) => all.filter((n) => n !== notice))}>
            Ok, entendi
          </Button>
        </Card>
      ))}
      <QueryState query={visible} emptyTitle="Nenhuma recomendação no momento" loadingLabel="Carregando recomendações…">
        {(recommendations) => (
          <div className="grid gap-3 lg:grid-cols-2">
            {recommendations.map((r) => (
              <RecommendationCard
                key={r.id}
                recommendation={r}
                onAccepted={(proposalId) => {
                  setNotices((all) => [...all, { recommendationId: r.id, proposalId, title: r.title ?? "" }]);
                  hide(r.id);
                }}
                onDiscarded={() => hide(r.id)}
              />
            ))}
          </div>
        )}
      </QueryState>
      <LeftOutNote count={list.data?.leftOut ?? 0} />
    </section>
  );
}
