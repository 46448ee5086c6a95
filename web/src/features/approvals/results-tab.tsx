// "Resultado das mudanças": executed changes measured a week later, before and after, never as a
// claim of cause. From here a card is marked as seen, and undoable changes are undone in a batch
// confirmed with the current password.
import { useMutation, useQueryClient, type UseQueryResult } from "@tanstack/react-query";
import { ArrowDown, ArrowRight, ArrowUp } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { reads } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { hasText } from "@/domain/proposals/proposal";
import { BulkAnswer, type BulkResultItem } from "@/domain/proposals/proposal-answers";
import { kindShortLabel, STOCK_MODES } from "@/domain/proposals/proposal-language";
import { DialogStep } from "@/domain/proposals/proposal-dialog";
import { LOCAL } from "@/domain/proposals/proposal-queries";
import { ListingThumbnail } from "@/ui/widgets/listing-title";
import { QueryStatePlaceholder } from "@/ui/query-state";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  UNDO_WARNING,
  undoConfirmButton,
  undoDescription,
  undoOutcome,
  undoPublicationNote,
  undoRule,
  undoSelectionText,
  undoToast,
  withoutSignalToggle,
} from "./approvals-rules";
import type { OutcomeVerification, VerificationRows } from "./approvals-answers";
import { BulkDialog, DialogFailure, OutcomeRow, PasswordField } from "./dialog-parts";
import { approvalKeys } from "./keys";

const itemName = (v: OutcomeVerification) => (hasText(v.itemTitle) ? v.itemTitle : hasText(v.itemId) ? v.itemId : MISSING);

// Undoing needs the proposal the result measured, and a kind with an undo.
const undoOf = (v: OutcomeVerification) => (hasText(v.proposalId) ? undoRule(v.operationType) : undefined);

function Tile({ label, before, after }: { label: string; before: number | undefined; after: number | undefined }) {
  if (before === undefined || after === undefined) {
    return (
      <div className="rounded-sm border border-line p-2" data-tile={label}>
        <p className="text-caption text-muted">{label}</p>
        <p className="text-body text-muted italic">Não medido</p>
      </div>
    );
  }
  const Arrow = after > before ? ArrowUp : after < before ? ArrowDown : ArrowRight;
  const tone = after > before ? "text-positive" : after < before ? "text-negative" : "text-muted";
  const trend = after > before ? "subiu" : after < before ? "caiu" : "igual";
  return (
    <div className="rounded-sm border border-line p-2" data-tile={label}>
      <p className="text-caption text-muted">{label}</p>
      <p className="flex items-center gap-1 font-mono text-body text-ink">
        {before}
        <Arrow aria-label={trend} className={`size-4 ${tone}`} />
        {after}
      </p>
    </div>
  );
}

interface CardProps {
  verification: OutcomeVerification;
  selected: boolean;
  onSelect: (id: string) => void;
  onUndo: (verification: OutcomeVerification) => void;
  onEngage: (verification: OutcomeVerification) => void;
}

function VerificationCard({ verification: v, selected, onSelect, onUndo, onEngage }: CardProps) {
  const client = useQueryClient();
  const [seen, setSeen] = useState(v.status === "acknowledged");
  const [failure, setFailure] = useState<string | null>(null);
  const rule = undoOf(v);
  const undoable = rule !== undefined && rule.kind !== "none";
  const accountId = v.accountId;
  const acknowledge = useMutation({
    mutationFn: (account: string) => panelApi.acknowledgeOutcomeVerification(v.id, account),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onEngage(v);
    },
    onSuccess: () => {
      setSeen(true);
      toast.success("Verificação marcada como vista.");
    },
    onError: (error) => {
      const text = toApiError(error).message;
      setFailure(text);
      toast.error("Não foi possível marcar como vista.", text);
    },
    onSettled: () => void client.invalidateQueries({ queryKey: approvalKeys.verifications() }),
  });
  const acknowledged = seen || v.status === "acknowledged";
  const mode = v.stockMode && Object.hasOwn(STOCK_MODES, v.stockMode) ? STOCK_MODES[v.stockMode] : v.stockMode;
  // Marking it seen names its account; without one the card cannot offer it.
  const canAcknowledge = !acknowledged && hasText(accountId);
  const { title, message } = v.description ?? {};

  return (
    <Card as="article" kind="grade" density="compact" aria-label={title || itemName(v)} data-verification={v.id} className="space-y-2">
      <div className="flex items-start gap-3">
        {undoable && (
          <input type="checkbox" className="mt-1" checked={selected} onChange={() => onSelect(v.id)} aria-label={`Selecionar para desfazer — ${itemName(v)}`} />
        )}
        <ListingThumbnail url={v.itemThumbnailUrl} alt={itemName(v)} />
        <div className="min-w-0 flex-1 space-y-1">
          <h3 className="text-body font-semibold text-ink">{title}</h3>
          <p className="text-caption text-muted">{`${v.accountName ?? MISSING} · ${itemName(v)}`}</p>
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-caption text-ink">{kindShortLabel(v.operationType)}</span>
            {mode && <StatusBadge tone="neutral">{`Tipo de estoque: ${mode}`}</StatusBadge>}
            {acknowledged && <StatusBadge tone="neutral">Vista</StatusBadge>}
          </div>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <Tile label="Visitas" before={v.visitsBefore} after={v.visitsAfter} />
        <Tile label="Vendas" before={v.salesUnitsBefore} after={v.salesUnitsAfter} />
      </div>
      {message && <p className="text-body text-ink">{message}</p>}
      {rule?.kind === "none" && <p className="text-caption text-muted" data-no-undo="">{`Sem desfazer: ${rule.reason}`}</p>}
      {failure && (
        <p role="alert" className="rounded-sm border border-negative p-2 text-body text-negative">
          {failure}
        </p>
      )}
      {(undoable || canAcknowledge) && (
        <div className="flex flex-wrap gap-2">
          {undoable && (
            <Button size="sm" variant="secondary" onClick={() => onUndo(v)}>
              {rule.label}
            </Button>
          )}
          {canAcknowledge && (
            <Button size="sm" variant="ghost" disabled={acknowledge.isPending} onClick={() => acknowledge.mutate(accountId)}>
              {acknowledge.isPending ? "Marcando…" : "Marcar como vista"}
            </Button>
          )}
        </div>
      )}
    </Card>
  );
}

function SimpleCard({ verification: v, onUndo }: { verification: OutcomeVerification; onUndo: (v: OutcomeVerification) => void }) {
  const rule = undoOf(v);
  const { title, message } = v.description ?? {};
  return (
    <Card as="article" kind="grade" density="compact" data-verification-flat={v.id} className="space-y-1">
      <h3 className="text-body font-semibold text-ink">{title}</h3>
      {message && <p className="text-body text-muted">{message}</p>}
      {rule !== undefined && rule.kind !== "none" && (
        <Button size="sm" variant="secondary" onClick={() => onUndo(v)}>
          {rule.label}
        </Button>
      )}
    </Card>
  );
}

export interface ResultsSectionProps {
  query: UseQueryResult<VerificationRows>;
  // When another screen shows only the first few.
  displayLimit?: number;
}

export function ResultsSection({ query, displayLimit }: ResultsSectionProps) {
  const client = useQueryClient();
  const [engaged, setEngaged] = useState<ReadonlyMap<string, OutcomeVerification>>(() => new Map());
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const [undoing, setUndoing] = useState<OutcomeVerification[] | null>(null);
  const [showFlat, setShowFlat] = useState(false);

  const fetched = query.data?.rows ?? [];
  const ids = new Set(fetched.map((v) => v.id));
  const all = [...fetched, ...[...engaged.values()].filter((v) => !ids.has(v.id))];
  const withSignal = all.filter((v) => v.hasMeasurableSignal);
  const flat = all.filter((v) => !v.hasMeasurableSignal);
  const engage = (v: OutcomeVerification) => setEngaged((current) => new Map(current).set(v.id, v));
  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const chosen = withSignal.filter((v) => selected.has(v.id) && (undoOf(v)?.kind ?? "none") !== "none");
  const shown = displayLimit !== undefined ? withSignal.slice(0, displayLimit) : withSignal;
  const hidden = withSignal.length - shown.length;

  const leftOut = query.data?.leftOut ?? 0;
  if (!query.isPending && !query.error && withSignal.length === 0 && flat.length === 0 && leftOut === 0) return null;

  const openUndo = (list: OutcomeVerification[]) => {
    list.forEach(engage);
    setUndoing(list);
  };

  return (
    <section className="space-y-3" data-results="">
      <div>
        <h2 className="text-heading text-ink">Resultado das mudanças</h2>
        <p className="text-body text-muted">Propostas executadas há 7 dias, com antes/depois medido — visitas e vendas, nunca uma afirmação de causa.</p>
      </div>
      {query.isPending ? (
        <SkeletonCardStack cards={2} />
      ) : query.error ? (
        <QueryStatePlaceholder state="error" error={query.error} emptyTitle="" />
      ) : (
        <>
          {chosen.length > 0 && (
            <Card kind="grade" density="compact" data-undo-bar="" className="flex flex-wrap items-center justify-between gap-3">
              <span role="status" className="text-body text-ink">
                {undoSelectionText(chosen.length)}
              </span>
              <div className="flex gap-3">
                <Button size="sm" variant="ghost" onClick={() => setSelected(new Set())}>
                  Limpar seleção
                </Button>
                <Button size="sm" onClick={() => openUndo(chosen)}>{`Desfazer selecionadas (${chosen.length})`}</Button>
              </div>
            </Card>
          )}
          {withSignal.length === 0 ? (
            flat.length > 0 && (
              <EmptyState
                title="Nenhuma com variação perceptível ainda"
                description="Há verificações prontas, mas nenhuma mudou de forma perceptível nos 7 dias — ver abaixo."
              />
            )
          ) : (
            <div className="grid gap-3 lg:grid-cols-2">
              {shown.map((v) => (
                <VerificationCard key={v.id} verification={v} selected={selected.has(v.id)} onSelect={toggle} onUndo={(one) => openUndo([one])} onEngage={engage} />
              ))}
            </div>
          )}
          {hidden > 0 && (
            <Link to="/propostas" className="text-body text-accent-ink hover:underline">{`ver as outras ${hidden} →`}</Link>
          )}
          {flat.length > 0 && (
            <div className="space-y-2">
              <Button size="sm" variant="unselected" aria-expanded={showFlat} onClick={() => setShowFlat((on) => !on)}>
                {showFlat ? "Ocultar" : withoutSignalToggle(flat.length)}
              </Button>
              {showFlat && (
                <div className="grid gap-2 lg:grid-cols-2">
                  {flat.map((v) => (
                    <SimpleCard key={v.id} verification={v} onUndo={(one) => openUndo([one])} />
                  ))}
                </div>
              )}
            </div>
          )}
          <LeftOutNote count={leftOut} />
        </>
      )}
      <UndoDialog
        verifications={undoing ?? []}
        open={undoing !== null}
        onClose={() => {
          setUndoing(null);
          setSelected(new Set());
          void client.invalidateQueries({ queryKey: approvalKeys.verifications() });
        }}
      />
    </section>
  );
}

// ---- Undo ---------------------------------------------------------------------------------------

function UndoDialog({ verifications, open, onClose }: { verifications: OutcomeVerification[]; open: boolean; onClose: () => void }) {
  return (
    <BulkDialog open={open} onClose={onClose} name="undo" title="Desfazer em lote" description={undoDescription(verifications.length)}>
      {(onRunning) => <UndoSteps verifications={verifications} onClose={onClose} onRunning={onRunning} />}
    </BulkDialog>
  );
}

function UndoSteps({ verifications, onClose, onRunning }: { verifications: OutcomeVerification[]; onClose: () => void; onRunning: (running: boolean) => void }) {
  const client = useQueryClient();
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const [results, setResults] = useState<{ rows: BulkResultItem[]; leftOut: number } | null>(null);
  const n = verifications.length;
  // Only results that name their proposal are offered for undo.
  const proposalIds = verifications.flatMap((v) => (hasText(v.proposalId) ? [v.proposalId] : []));
  const publications = verifications.filter((v) => undoRule(v.operationType).kind === "pause").length;
  const note = undoPublicationNote(publications);
  const undo = useMutation({
    mutationFn: () => panelApi.undoProposals(proposalIds, password).then(reads(BulkAnswer)),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onRunning(true);
    },
    // An answer that could not be read may follow undos that happened: the results are asked again.
    onSettled: () => {
      onRunning(false);
      void client.invalidateQueries({ queryKey: approvalKeys.verifications() });
    },
    onSuccess: ({ results: read }) => {
      const summary = undoToast(read.rows.map((r) => r.outcome));
      if (summary.tone === "error") toast.error(summary.message, summary.detail);
      else toast.success(summary.message);
      setPassword("");
      setResults(read);
    },
    // The password stays, to try again.
    onError: (error) => {
      const text = toApiError(error).message;
      setFailure(text);
      toast.error("Não foi possível desfazer as propostas selecionadas.", text);
    },
  });
  const byProposal = new Map(verifications.map((v) => [v.proposalId, v]));

  if (results) {
    return (
      <DialogStep step="result" actions={<Button onClick={onClose}>Fechar</Button>}>
        <ul className="divide-y divide-line">
          {results.rows.map((r, i) => {
            const v = byProposal.get(r.proposalId);
            const outcome = undoOutcome(r.outcome);
            return (
              <OutcomeRow key={`${r.proposalId}-${i}`} name={v ? itemName(v) : r.proposalId} detail={r.detail ?? ""} {...outcome} data={{ "data-undo-result": r.proposalId }} />
            );
          })}
        </ul>
        <LeftOutNote count={results.leftOut} />
      </DialogStep>
    );
  }

  return (
    <form
      className="flex min-h-0 flex-col"
      onSubmit={(event) => {
        event.preventDefault();
        if (password !== "" && !undo.isPending && proposalIds.length > 0) undo.mutate();
      }}
    >
      <DialogStep
        step="confirm"
        actions={
          <>
            <Button variant="ghost" disabled={undo.isPending} onClick={onClose}>
              Cancelar
            </Button>
            <Button type="submit" disabled={password === "" || undo.isPending || proposalIds.length === 0}>
              {undo.isPending ? "Desfazendo…" : undoConfirmButton(n)}
            </Button>
          </>
        }
      >
        <p className="text-body text-warning">
          {UNDO_WARNING}
          {note ? ` ${note}` : ""}
        </p>
        <ul className="divide-y divide-line">
          {verifications.map((v) => {
            const rule = undoRule(v.operationType);
            return (
              <li key={v.id} data-undo-item={v.proposalId} className="flex items-start justify-between gap-3 py-2">
                <div className="min-w-0">
                  <p className="text-body text-ink">{itemName(v)}</p>
                  <p className="text-caption text-muted">{kindShortLabel(v.operationType)}</p>
                </div>
                <StatusBadge tone={rule.kind === "none" ? "warning" : "neutral"}>{rule.kind === "none" ? "Sem desfazer" : rule.label}</StatusBadge>
              </li>
            );
          })}
        </ul>
        <PasswordField value={password} onChange={setPassword} />
        <DialogFailure text={failure} />
      </DialogStep>
    </form>
  );
}
