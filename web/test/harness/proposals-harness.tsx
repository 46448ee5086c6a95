// The proposal review pieces on a bench of their own, over the stand-in panel's queues: the pending
// table with the approve-selected dialog, and a card per approved proposal. The approvals screen
// that assembles them in the product comes later.
import { QueryClientProvider, useQuery } from "@tanstack/react-query";
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter, Route, Routes, useLocation } from "react-router";
import { queryClient } from "@/core/query-client";
import { getToasts } from "@/core/toasts";
import { ApproveSelectedDialog } from "@/domain/proposals/approve-selected-dialog";
import { useEngagedProposals } from "@/domain/proposals/engaged-proposals";
import { PendingProposalsTable } from "@/domain/proposals/pending-table";
import type { Proposal } from "@/domain/proposals/proposal";
import { ProposalCard } from "@/domain/proposals/proposal-card";
import { approvedProposalsQuery, pendingProposalsQuery } from "@/domain/proposals/proposal-queries";
import { ToastViewport } from "@/ui/toast-viewport";

function Bench() {
  const pending = useQuery(pendingProposalsQuery());
  const approved = useQuery(approvedProposalsQuery());
  const pendingEngaged = useEngagedProposals();
  const approvedEngaged = useEngagedProposals();
  const [toApprove, setToApprove] = useState<Proposal[] | null>(null);
  return (
    <div className="flex flex-col gap-6 p-6" data-screen="proposals-bench">
      <section aria-label="Pendentes" data-bench="pending">
        {pending.data ? (
          <PendingProposalsTable
            proposals={pendingEngaged.merge(pending.data)}
            engagedIds={pendingEngaged.engagedIds}
            onEngage={pendingEngaged.onEngage}
            onSettled={pendingEngaged.onSettled}
            onDismiss={pendingEngaged.onDismiss}
            onRequestApproveSelected={setToApprove}
          />
        ) : null}
      </section>
      <section aria-label="Aprovadas" className="flex flex-col gap-4" data-bench="approved">
        {approvedEngaged.merge(approved.data ?? []).map((proposal) => (
          <ProposalCard
            key={proposal.id}
            proposal={proposal}
            onEngage={approvedEngaged.onEngage}
            onSettled={approvedEngaged.onSettled}
            onDismiss={approvedEngaged.onDismiss}
          />
        ))}
      </section>
      {toApprove ? <ApproveSelectedDialog proposals={toApprove} onClose={() => setToApprove(null)} /> : null}
    </div>
  );
}

function Where() {
  const location = useLocation();
  return <output data-location={`${location.pathname}${location.search}`} />;
}

async function mount(): Promise<void> {
  await import("./proposals.css");
  const container = document.createElement("div");
  container.id = "root";
  document.body.append(container);
  createRoot(container).render(
    <StrictMode>
      <QueryClientProvider client={queryClient}>
        <BrowserRouter>
          <Routes>
            <Route path="*" element={<Bench />} />
          </Routes>
          <Where />
        </BrowserRouter>
        <ToastViewport />
      </QueryClientProvider>
    </StrictMode>,
  );
}

export const proposalsHarness = {
  mount,
  toasts: () => getToasts().map((t) => `${t.tone}: ${t.message}${t.detail ? ` — ${t.detail}` : ""}`),
};
