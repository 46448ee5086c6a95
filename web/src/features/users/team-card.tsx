// "Carteiras da equipe": whose accounts are whose, a whole-portfolio transfer and bulk assignment.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { roleLabel } from "@/domain/labels/roles";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { WriteError } from "@/ui/widgets/write-error";
import { usersKeys } from "./keys";
import { TransferShape } from "./users-answers";
import { teamQuery } from "./users-queries";
import {
  accountsText,
  assignSummary,
  orphansTitle,
  PERMISSIONS,
  permissionWord,
  transferDoneText,
  transferQuestion,
  type TeamMember,
  type TeamView,
} from "./users-rules";

function useTeamRefresh() {
  const queryClient = useQueryClient();
  return () =>
    Promise.all(
      [usersKeys.matrix(), usersKeys.users(), usersKeys.auditAll()].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
    );
}

function Transfer({ from, others, onClose }: { from: TeamMember; others: TeamMember[]; onClose: () => void }) {
  const refresh = useTeamRefresh();
  const [toId, setToId] = useState("");
  const [confirming, setConfirming] = useState(false);
  const selectId = useId();
  const to = others.find((m) => m.id === toId);
  const transfer = useMutation({
    mutationFn: () => panelApi.transferTeamPortfolio({ fromUserId: from.id, toUserId: toId }).then(reads(TransferShape)),
    onSuccess: async (answer) => {
      toast.success("Carteira transferida.", transferDoneText(answer.transferredCount, to?.displayName ?? ""));
      await refresh();
      onClose();
    },
  });
  return (
    <div className="mt-3 rounded border border-line p-3" data-transfer={from.username}>
      {!confirming ? (
        <div className="flex flex-wrap items-end gap-2">
          <div className="flex flex-col gap-1">
            <label htmlFor={selectId} className="font-mono text-label text-muted uppercase">
              Para quem vai a carteira
            </label>
            <Select id={selectId} value={toId} onChange={(event) => setToId(event.target.value)}>
              <option value="">Escolha uma pessoa</option>
              {others.map((m) => (
                <option key={m.id} value={m.id}>
                  {m.displayName}
                </option>
              ))}
            </Select>
          </div>
          <Button size="sm" variant="secondary" onClick={onClose}>
            Cancelar
          </Button>
          <Button size="sm" disabled={!to} onClick={() => setConfirming(true)}>
            Continuar
          </Button>
        </div>
      ) : (
        <div className="flex flex-col gap-2">
          <p className="text-body text-ink">{transferQuestion(from.accounts.length, from.displayName, to?.displayName ?? "")}</p>
          <div className="flex gap-2">
            <Button size="sm" variant="secondary" disabled={transfer.isPending} onClick={() => setConfirming(false)}>
              Voltar
            </Button>
            <Button size="sm" variant="destructive" disabled={transfer.isPending} onClick={() => transfer.mutate()}>
              {transfer.isPending ? "Transferindo…" : "Confirmar transferência"}
            </Button>
          </div>
        </div>
      )}
      {transfer.isError && <WriteError error={transfer.error} />}
    </div>
  );
}

function Assign({ member, onClose }: { member: TeamMember; onClose: () => void }) {
  const refresh = useTeamRefresh();
  const [chosen, setChosen] = useState<string[]>([]);
  const [permission, setPermission] = useState("manage");
  const permissionId = useId();
  const assign = useMutation({
    mutationFn: () => panelApi.bulkAssignTeamAccounts({ accountIds: chosen, userId: member.id, permission }),
    onSuccess: async () => {
      toast.success("Contas atribuídas.", `${accountsText(chosen.length)} atribuídas a ${member.displayName}.`);
      await refresh();
      onClose();
    },
  });
  return (
    <div className="mt-3 flex flex-col gap-3 rounded border border-line p-3" data-assign={member.username}>
      <fieldset>
        <legend className="text-body text-ink">{`Contas para atribuir a ${member.displayName}`}</legend>
        <div className="mt-1 flex flex-col gap-1">
          {member.unassigned.map((account) => (
            <label key={account.id} className="flex items-center gap-2 text-body text-ink">
              <input
                type="checkbox"
                checked={chosen.includes(account.id)}
                onChange={(event) => setChosen((now) => (event.target.checked ? [...now, account.id] : now.filter((id) => id !== account.id)))}
              />
              {account.name}
            </label>
          ))}
        </div>
      </fieldset>
      <div className="flex flex-col gap-1">
        <label htmlFor={permissionId} className="font-mono text-label text-muted uppercase">
          O que essa pessoa poderá fazer
        </label>
        <Select id={permissionId} value={permission} onChange={(event) => setPermission(event.target.value)}>
          {Object.entries(PERMISSIONS).map(([value, p]) => (
            <option key={value} value={value}>
              {p.option}
            </option>
          ))}
        </Select>
        <p className="text-caption text-muted">{PERMISSIONS[permission]?.hint}</p>
      </div>
      <p className="text-body text-ink">{assignSummary(member.displayName, permission, chosen.length)}</p>
      <div>
        <Button size="sm" disabled={assign.isPending || chosen.length === 0} onClick={() => assign.mutate()}>
          {assign.isPending ? "Atribuindo…" : "Confirmar atribuição"}
        </Button>
      </div>
      {assign.isError && <WriteError error={assign.error} />}
    </div>
  );
}

function MemberRow({ member, team }: { member: TeamMember; team: TeamView }) {
  const [open, setOpen] = useState<"transfer" | "assign" | null>(null);
  const others = team.members.filter((m) => m.id !== member.id);
  const toggle = (what: "transfer" | "assign") => setOpen((now) => (now === what ? null : what));
  return (
    <li data-member={member.username} className="py-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-body font-medium text-ink">{member.displayName}</span>
            <span className="text-caption text-muted">{`@${member.username}`}</span>
            <StatusBadge>{roleLabel(member.role)}</StatusBadge>
            <StatusBadge>{accountsText(member.accounts.length)}</StatusBadge>
          </div>
          {member.accounts.length === 0 ? (
            <p className="mt-1 text-caption text-muted">Nenhuma conta atribuída a esta pessoa.</p>
          ) : (
            <ul className="mt-1 flex flex-wrap gap-2">
              {member.accounts.map((account) => (
                <li key={account.id} className="text-caption text-ink">
                  {`${account.name} · ${permissionWord(account.permission)}`}
                </li>
              ))}
            </ul>
          )}
        </div>
        <div className="flex gap-2">
          {member.accounts.length > 0 && others.length > 0 && (
            <Button size="sm" variant="secondary" onClick={() => toggle("transfer")}>
              {open === "transfer" ? "Fechar transferência" : "Transferir carteira"}
            </Button>
          )}
          {member.unassigned.length > 0 && (
            <Button size="sm" variant="secondary" onClick={() => toggle("assign")}>
              {open === "assign" ? "Fechar atribuição" : "Atribuir contas"}
            </Button>
          )}
        </div>
      </div>
      {open === "transfer" && <Transfer from={member} others={others} onClose={() => setOpen(null)} />}
      {open === "assign" && <Assign member={member} onClose={() => setOpen(null)} />}
    </li>
  );
}

export function TeamCard({ allowed }: { allowed: boolean }) {
  const team = useQuery(teamQuery(allowed));
  return (
    <Card data-team="" aria-labelledby="carteiras">
      <h2 id="carteiras" className="text-heading text-ink">
        Carteiras da equipe
      </h2>
      <p className="mt-1 max-w-[70ch] text-body text-muted">
        Quais contas são de quem, e como mover várias de uma vez — o caso de quando alguém sai da equipe e a carteira inteira precisa passar para outra pessoa.
      </p>
      <div className="mt-3">
        {!allowed ? (
          <p className="text-body text-ink">
            Só o proprietário e os administradores da consultoria podem ver e mover as carteiras da equipe. Peça a quem administra o workspace.
          </p>
        ) : (
          <QueryState
            query={team}
            loadingLabel="Carregando carteiras…"
            isEmpty={(t) => t.members.length === 0 && t.leftOut === 0}
            emptyTitle="Nenhum usuário ativo na equipe"
            emptyDescription="Quando houver pessoas ativas na consultoria, as carteiras delas aparecem aqui."
          >
            {(data) => (
              <>
                <ul className="divide-y divide-line">
                  {data.members.map((member) => (
                    <MemberRow key={member.id} member={member} team={data} />
                  ))}
                </ul>
                {data.orphans.length > 0 && (
                  <section className="mt-3 border-t border-line pt-3" data-orphans="">
                    <h3 className="text-body font-medium text-ink">{orphansTitle(data.orphans.length)}</h3>
                    <p className="text-caption text-muted">Ausência medida: nenhuma pessoa da equipe está atribuída a estas contas.</p>
                    <div className="mt-1 flex flex-wrap gap-1">
                      {data.orphans.map((account) => (
                        <StatusBadge key={account.id} tone="warning">
                          {account.name}
                        </StatusBadge>
                      ))}
                    </div>
                  </section>
                )}
                <LeftOutNote count={data.leftOut} />
              </>
            )}
          </QueryState>
        )}
      </div>
    </Card>
  );
}
