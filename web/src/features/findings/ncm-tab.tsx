// The fiscal tab: tax-code research awaiting a written decision. Everything the agent wrote is
// outside text: shown as text, and its source addresses as text to copy, opened only on request.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { openExternalUrl } from "@/api/external";
import { panelApi } from "@/api/panel";
import { labelOf } from "@/domain/labels/tone";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select, Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { findingsKeys } from "./keys";
import { ncmQuery, ncmTotalQuery } from "./findings-queries";
import {
  canOpenSource,
  isOfficialSource,
  NCM_CONFIDENCE,
  NCM_STATUS,
  ncmText,
  OFFICIAL_NCM_DOMAIN,
  reviewNoteError,
  type NcmList,
  type NcmResearch,
  type NcmSource,
} from "./findings-rules";

function SourceLine({ source }: { source: NcmSource }) {
  const [copied, setCopied] = useState<"ok" | "failed" | null>(null);
  const official = isOfficialSource(source.url);
  return (
    <li className="space-y-1" data-source={official ? "official" : "complementary"}>
      <div className="flex flex-wrap items-center gap-2">
        <StatusBadge tone={official ? "positive" : "neutral"}>{official ? `Oficial ${OFFICIAL_NCM_DOMAIN}` : "Complementar"}</StatusBadge>
        <span className="text-body text-ink">{source.title}</span>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <code className="font-mono text-caption break-all text-muted select-all" data-source-url="">
          {source.url}
        </code>
        <Button
          size="sm"
          variant="secondary"
          onClick={() => navigator.clipboard.writeText(source.url).then(() => setCopied("ok"), () => setCopied("failed"))}
        >
          Copiar
        </Button>
        {canOpenSource(source.url) && (
          <Button size="sm" variant="ghost" onClick={() => openExternalUrl(source.url).catch(() => undefined)}>
            Abrir
          </Button>
        )}
      </div>
      {copied === "ok" && <p className="text-caption text-positive">Endereço copiado.</p>}
      {copied === "failed" && <p className="text-caption text-warning">Não foi possível copiar — selecione o endereço e copie manualmente.</p>}
    </li>
  );
}

function ReviewForm({ research, accountId }: { research: NcmResearch; accountId: string }) {
  const queryClient = useQueryClient();
  const id = useId();
  const [note, setNote] = useState("");
  const [tried, setTried] = useState(false);
  const problem = reviewNoteError(note);
  const review = useMutation({
    mutationFn: (decision: "approved" | "rejected") => panelApi.reviewNcmResearch(research.id, decision, note.trim()),
    meta: { errorSubject: `NCM de ${research.productName}` },
    onSuccess: async () => {
      setNote("");
      setTried(false);
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: findingsKeys.ncmAll(accountId) }),
        queryClient.invalidateQueries({ queryKey: findingsKeys.findingsAll(accountId) }),
      ]);
    },
  });
  const decide = (decision: "approved" | "rejected") => {
    setTried(true);
    if (problem === null) review.mutate(decision);
  };
  return (
    <div className="mt-3 space-y-2">
      <label htmlFor={id} className="text-caption text-muted">
        Nota do responsável fiscal (obrigatória)
      </label>
      <Textarea id={id} rows={2} placeholder="O que foi conferido, e contra qual fonte" value={note} onChange={(e) => setNote(e.target.value)} />
      {tried && problem && <p className="text-caption text-negative">{problem}</p>}
      <div className="flex gap-2">
        <Button disabled={review.isPending} onClick={() => decide("approved")}>
          Aprovar classificação
        </Button>
        <Button variant="destructive" disabled={review.isPending} onClick={() => decide("rejected")}>
          Rejeitar
        </Button>
      </div>
    </div>
  );
}

function ResearchCard({ research, accountId }: { research: NcmResearch; accountId: string }) {
  const status = labelOf(NCM_STATUS, research.status);
  return (
    <Card kind="grade" as="article" data-ncm={research.id}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="text-heading text-ink">{research.productName}</h3>
          {research.productDescription && <p className="text-body text-muted">{research.productDescription}</p>}
        </div>
        <div className="flex gap-2">
          <StatusBadge>{NCM_CONFIDENCE[research.confidence] ?? research.confidence}</StatusBadge>
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        </div>
      </div>
      <p className="mt-3 text-caption text-muted">NCM candidato</p>
      <p className="font-mono text-numeric-lg text-ink" data-candidate="">
        {ncmText(research.candidateNcm)}
      </p>
      {research.candidateDescription && <p className="text-body text-ink">{research.candidateDescription}</p>}
      {research.alternatives.length > 0 && (
        <>
          <p className="mt-3 text-caption text-muted">Alternativas consideradas</p>
          <ul className="space-y-1 text-body text-ink">
            {research.alternatives.map((a, i) => (
              <li key={`${a.ncm}-${i}`}>
                <span className="font-mono">{ncmText(a.ncm)}</span>
                {a.description && ` — ${a.description}`}
                {a.reason && ` (${a.reason})`}
              </li>
            ))}
          </ul>
        </>
      )}
      {research.sources.length > 0 && (
        <>
          <p className="mt-3 text-caption text-muted">Fontes</p>
          <ul className="space-y-2">
            {research.sources.map((s, i) => (
              <SourceLine key={`${s.url}-${i}`} source={s} />
            ))}
          </ul>
        </>
      )}
      {research.status !== "pending_review" && research.reviewNote && (
        <p className="mt-3 text-body text-ink">{`Nota da revisão fiscal: ${research.reviewNote}`}</p>
      )}
      {research.status === "pending_review" && <ReviewForm research={research} accountId={accountId} />}
    </Card>
  );
}

const ALL = "";

export function NcmTab({ accountId }: { accountId: string }) {
  const [status, setStatus] = useState(ALL);
  const list = useQuery(ncmQuery(accountId, status || null));
  const total = useQuery({ ...ncmTotalQuery(accountId), enabled: status !== ALL });
  return (
    <div className="flex flex-col gap-4" data-ncm-tab="">
      {list.data?.policy && <p className="rounded-md border border-line bg-surface-2 p-3 text-body text-ink">{list.data.policy}</p>}
      <label className="flex items-center gap-2 text-caption text-muted">
        Estado
        <Select value={status} onChange={(e) => setStatus(e.target.value)}>
          <option value={ALL}>Todos</option>
          {Object.entries(NCM_STATUS).map(([code, label]) => (
            <option key={code} value={code}>
              {label.label}
            </option>
          ))}
        </Select>
      </label>
      <QueryState
        query={list}
        isEmpty={(data: NcmList) => data.research.length === 0}
        loadingLabel="Carregando pesquisas de NCM…"
        emptyTitle={status === ALL ? "Nenhuma pesquisa de NCM para esta conta" : "Nenhuma pesquisa com esse estado"}
        emptyDescription={
          status === ALL
            ? "A pesquisa é criada pelo agente a partir de uma busca em fonte oficial do governo — o backend recusa gravar uma classificação sem ela."
            : "Nenhuma pesquisa de NCM desta conta está neste estado — limpe o filtro para ver todas."
        }
      >
        {(data) => (
          <>
            {status !== ALL && typeof total.data === "number" && (
              <p className="text-caption text-muted">{`Mostrando ${data.research.length} de ${total.data} pesquisa(s).`}</p>
            )}
            <div className="flex flex-col gap-3">
              {data.research.map((r) => (
                <ResearchCard key={r.id} research={r} accountId={accountId} />
              ))}
            </div>
          </>
        )}
      </QueryState>
      {list.data && <LeftOutNote count={list.data.leftOut} />}
    </div>
  );
}
