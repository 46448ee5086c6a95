// "Sessões abertas": where the user's account is open now, and ending those sessions.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { settingsKeys } from "./keys";
import { RevokedOthersAnswer, type OwnSession } from "./settings-answers";
import { ownSessionsQuery } from "./settings-queries";
import { deviceName, otherSessionsText, revokedOthersDetail, SESSION_TIMES, sessionTime, userAgentLine } from "./session-texts";


function Question({
  text,
  busy,
  failure,
  onCancel,
  onConfirm,
}: {
  text: string;
  busy: boolean;
  failure: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <div className="mt-2 flex flex-col gap-2 rounded-sm border border-line bg-surface-2 p-3" data-question="">
      <p className="text-body text-ink">{text}</p>
      <div className="flex gap-2">
        <Button size="sm" variant="ghost" onClick={onCancel} disabled={busy}>
          Cancelar
        </Button>
        <Button size="sm" variant="destructive" onClick={onConfirm} disabled={busy}>
          {busy ? "Encerrando…" : "Confirmar encerramento"}
        </Button>
      </div>
      {failure !== null && (
        <p role="alert" className="text-caption text-negative">
          {failure}
        </p>
      )}
    </div>
  );
}

function SessionRow({ session }: { session: OwnSession }) {
  const client = useQueryClient();
  const [asking, setAsking] = useState(false);
  const device = deviceName(session.userAgent);
  const agent = userAgentLine(session.userAgent);
  const revoke = useMutation({
    mutationFn: () => panelApi.revokeOwnSession(session.tokenHash),
    meta: { errorHandledLocally: true },
    onSuccess: async () => {
      setAsking(false);
      toast.success("Sessão encerrada.", `${device} foi desconectado.`);
      await client.invalidateQueries({ queryKey: settingsKeys.ownSessions() });
    },
  });
  return (
    <li className="border-t border-line py-3" data-session={session.tokenHash} data-current={session.current ? "" : undefined}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div className="min-w-0">
          <p className="text-body font-semibold text-ink" data-device="">
            {device}
          </p>
          {agent !== "" && <p className="font-mono text-caption break-all text-muted">{agent}</p>}
        </div>
        {session.current && <StatusBadge tone="accent">Esta sessão</StatusBadge>}
      </div>
      <ul className="mt-2 flex flex-col gap-0.5 text-caption">
        {SESSION_TIMES.map(({ field, label, what }) => {
          const time = sessionTime(session[field], label, what);
          return (
            <li key={field} data-time={field} className={time.kind === "time" ? "text-ink" : "text-muted italic"}>
              {time.text}
            </li>
          );
        })}
      </ul>
      {session.current ? (
        <p className="mt-2 text-caption text-muted">É a sessão deste computador. Para encerrá-la, use o botão “Sair” em Conta e sessão.</p>
      ) : asking ? (
        <Question
          text={`Encerrar a sessão de ${device}? Quem estiver com o Quorvane aberto nesse dispositivo é desconectado na hora e precisa entrar de novo — não há como reabrir a sessão por aqui.`}
          busy={revoke.isPending}
          failure={revoke.isError ? toApiError(revoke.error).message : null}
          onCancel={() => {
            setAsking(false);
            revoke.reset();
          }}
          onConfirm={() => revoke.mutate()}
        />
      ) : (
        <Button size="sm" variant="secondary" className="mt-2" onClick={() => setAsking(true)}>
          Encerrar esta sessão
        </Button>
      )}
    </li>
  );
}

function RevokeOthers({ count }: { count: number }) {
  const client = useQueryClient();
  const [asking, setAsking] = useState(false);
  const others = otherSessionsText(count);
  const revoke = useMutation({
    mutationFn: () => panelApi.revokeOtherOwnSessions().then(reads(RevokedOthersAnswer)),
    meta: { errorHandledLocally: true },
    onSuccess: async (answer) => {
      setAsking(false);
      toast.success("Outras sessões encerradas.", revokedOthersDetail(answer.revoked));
      await client.invalidateQueries({ queryKey: settingsKeys.ownSessions() });
    },
  });
  return (
    <div className="mt-3 border-t border-line pt-3" data-revoke-others="">
      <div className="flex flex-wrap items-center gap-3">
        <Button size="sm" variant="secondary" onClick={() => setAsking(true)} disabled={asking}>
          Encerrar as outras sessões
        </Button>
        <span className="text-caption text-muted">{`${others} além desta.`}</span>
      </div>
      {asking && (
        <Question
          text={`Encerrar ${others}? Quem estiver com o Quorvane aberto nesses dispositivos é desconectado na hora e precisa entrar de novo. Esta sessão, a deste computador, continua aberta.`}
          busy={revoke.isPending}
          failure={revoke.isError ? toApiError(revoke.error).message : null}
          onCancel={() => {
            setAsking(false);
            revoke.reset();
          }}
          onConfirm={() => revoke.mutate()}
        />
      )}
    </div>
  );
}

export function OpenSessions() {
  const sessions = useQuery(ownSessionsQuery());
  if (sessions.isPending) return <LoadingCard label="Carregando sessões…" className="border-t-0 pl-0" />;
  if (sessions.isError) return <LoadErrorCard error={sessions.error} bare />;
  const { rows: list, leftOut } = sessions.data;
  if (list.length === 0) {
    return (
      <div data-sessions="">
        <EmptyState
          className="border-t-0 pl-0"
          title="Nenhuma sessão aberta encontrada"
          description="O servidor não devolveu nenhuma sessão válida para esta conta — nem esta. Se isso persistir, saia e entre de novo."
        />
        <LeftOutNote count={leftOut} />
      </div>
    );
  }
  const others = list.filter((session) => !session.current).length;
  return (
    <div data-sessions="">
      <ul>
        {list.map((session) => (
          <SessionRow key={session.tokenHash} session={session} />
        ))}
      </ul>
      <LeftOutNote count={leftOut} />
      {others > 0 && <RevokeOthers count={others} />}
    </div>
  );
}
