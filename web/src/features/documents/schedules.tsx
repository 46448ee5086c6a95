// "Agendas de relatório recorrente": the schedules' table and, for owners and admins, the form
// that creates or edits one and the run that generates its document now.
import { useQuery } from "@tanstack/react-query";
import { useId, useState, type ReactNode } from "react";
import { toApiError } from "@/api/errors";
import { accountsQuery, identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { accountPickerName } from "@/domain/accounts/vocabulary";
import { labelOf } from "@/domain/labels/tone";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { briefingSchedulesQuery, useRunScheduleNow, useSaveSchedule } from "./documents-queries";
import {
  cadenceText,
  CADENCES,
  formOf,
  lastRunLabel,
  NEW_SCHEDULE,
  REPORT_SECTIONS,
  SCHEDULE_KINDS,
  scheduleAccountText,
  scheduleBody,
  scheduleError,
  SUGGESTED_ZONES,
  WEEKDAYS,
  withCadence,
  withKind,
  type BriefingSchedule,
  type Cadence,
  type ScheduleForm,
  type ScheduleKind,
} from "./schedule-rules";

const RESTRICTED =
  "Só owner/admin da consultoria podem criar, editar ou executar agendas agora. Fale com um administrador da sua consultoria se precisar de uma agenda nova.";

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-caption text-muted">
      {label}
      {children}
    </label>
  );
}

function ScheduleEditor({ initial, onClose }: { initial: ScheduleForm; onClose: () => void }) {
  const [form, setForm] = useState(initial);
  const [invalid, setInvalid] = useState<string | null>(null);
  const save = useSaveSchedule();
  const accounts = useQuery(accountsQuery());
  const zones = useId();
  const report = form.kind === "client_report";
  const set = (fields: Partial<ScheduleForm>) => setForm((f) => ({ ...f, ...fields }));
  const toggleSection = (code: string, on: boolean) =>
    setForm((f) => ({ ...f, sections: REPORT_SECTIONS.map((s) => s.code).filter((c) => (c === code ? on : f.sections.includes(c))) }));
  const submit = () => {
    const error = scheduleError(form);
    setInvalid(error);
    if (error === null) save.mutate(scheduleBody(form, Date.now()), { onSuccess: onClose });
  };
  const message = invalid ?? (save.isError ? toApiError(save.error).message : null);

  return (
    <Card kind="grade" className="flex flex-col gap-4" data-schedule-form="">
      <div>
        <h3 className="text-heading text-ink">{form.id === undefined ? "Nova agenda" : `Editar agenda — ${initial.name}`}</h3>
        <CardDescription muted>
          {report
            ? "Gera automaticamente um relatório (aba Relatórios) para a conta escolhida."
            : "Gera automaticamente um briefing de sinais para uso interno do consultor — sem conta vinculada."}
        </CardDescription>
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Nome">
          <Input value={form.name} maxLength={120} onChange={(e) => set({ name: e.target.value })} />
        </Field>
        <Field label="Tipo de agenda">
          <Select value={form.kind} onChange={(e) => setForm((f) => withKind(f, e.target.value as ScheduleKind))}>
            {Object.entries(SCHEDULE_KINDS).map(([code, l]) => (
              <option key={code} value={code}>
                {l.label}
              </option>
            ))}
          </Select>
        </Field>
        {report && (
          <Field label="Conta">
            <Select value={form.accountId} onChange={(e) => set({ accountId: e.target.value })}>
              <option value="">— Selecione uma conta —</option>
              {(accounts.data ?? []).map((a) => (
                <option key={a.id} value={a.id}>
                  {accountPickerName(a)}
                </option>
              ))}
            </Select>
          </Field>
        )}
        <Field label="Cadência">
          <Select value={form.cadence} onChange={(e) => setForm((f) => withCadence(f, e.target.value as Cadence))}>
            {Object.entries(CADENCES).map(([code, label]) => (
              <option key={code} value={code}>
                {label}
              </option>
            ))}
          </Select>
        </Field>
        {form.cadence === "weekly" && (
          <Field label="Dia da semana">
            <Select value={form.weekday ?? ""} onChange={(e) => set({ weekday: e.target.value === "" ? null : Number(e.target.value) })}>
              <option value="">— Selecione o dia —</option>
              {WEEKDAYS.map((day, i) => (
                <option key={day} value={i}>
                  {day}
                </option>
              ))}
            </Select>
          </Field>
        )}
        <Field label="Horário local">
          <Input type="time" value={form.timeLocal} onChange={(e) => set({ timeLocal: e.target.value })} />
        </Field>
        <Field label="Fuso horário">
          <Input list={zones} value={form.timezone} placeholder="ex.: America/Sao_Paulo" onChange={(e) => set({ timezone: e.target.value })} />
          <datalist id={zones}>
            {SUGGESTED_ZONES.map((zone) => (
              <option key={zone} value={zone} />
            ))}
          </datalist>
        </Field>
      </div>
      {report && (
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-caption text-muted">Seções do relatório</legend>
          {REPORT_SECTIONS.map((s) => (
            <label key={s.code} className="flex items-center gap-2 text-body text-ink">
              <input type="checkbox" checked={form.sections.includes(s.code)} onChange={(e) => toggleSection(s.code, e.target.checked)} />
              {s.label}
            </label>
          ))}
        </fieldset>
      )}
      <label className="flex items-center gap-2 text-body text-ink">
        <input type="checkbox" checked={form.isEnabled} onChange={(e) => set({ isEnabled: e.target.checked })} />
        Ativa (executa automaticamente na próxima ocorrência)
      </label>
      {message !== null && (
        <p role="alert" className="text-caption text-negative" data-schedule-error="">
          {message}
        </p>
      )}
      <div className="flex gap-3">
        <Button onClick={submit} disabled={save.isPending}>
          {save.isPending ? "Salvando…" : form.id === undefined ? "Criar agenda" : "Salvar alterações"}
        </Button>
        <Button variant="ghost" onClick={onClose} disabled={save.isPending}>
          Cancelar
        </Button>
      </div>
    </Card>
  );
}

function ScheduleRow({ schedule, manager, onEdit }: { schedule: BriefingSchedule; manager: boolean; onEdit: () => void }) {
  const run = useRunScheduleNow();
  const kind = labelOf(SCHEDULE_KINDS, schedule.kind);
  const last = lastRunLabel(schedule);
  return (
    <tr data-schedule={schedule.id} className="border-t border-line align-top">
      <td className="py-2 pr-3">
        <p className="font-semibold text-ink">{schedule.name}</p>
        <StatusBadge tone={kind.tone}>{kind.label}</StatusBadge>
        <p className="text-caption text-muted">{scheduleAccountText(schedule)}</p>
      </td>
      <td className="py-2 pr-3">{cadenceText(schedule)}</td>
      <td className="py-2 pr-3">{schedule.isEnabled ? <StatusBadge tone="positive">Ativa</StatusBadge> : <StatusBadge tone="neutral">Pausada</StatusBadge>}</td>
      <td className="py-2 pr-3" data-last-run="">
        <StatusBadge tone={last.tone}>{last.label}</StatusBadge>
        {schedule.lastRunAt !== null && <p className="font-mono text-caption text-muted">{formatDateTime(schedule.lastRunAt)}</p>}
        {last.failed && schedule.lastError !== null && <p className="text-caption text-negative">{schedule.lastError}</p>}
      </td>
      <td className="py-2 pr-3 font-mono text-caption">{formatDateTime(schedule.nextRunAt)}</td>
      {manager && (
        <td className="py-2">
          <div className="flex flex-wrap gap-2">
            <Button size="sm" variant="unselected" onClick={onEdit}>
              Editar
            </Button>
            <Button size="sm" disabled={run.isPending} onClick={() => run.mutate(schedule.id)}>
              {run.isPending ? "Executando…" : "Executar agora"}
            </Button>
          </div>
          {run.isSuccess && (
            <p role="status" className="mt-1 text-caption text-positive">
              Executada com sucesso — veja o novo documento na lista.
            </p>
          )}
          {run.isError && (
            <p role="alert" className="mt-1 text-caption text-negative">
              {toApiError(run.error).message}
            </p>
          )}
        </td>
      )}
    </tr>
  );
}

export function Schedules() {
  const identity = useQuery(identityQuery());
  const schedules = useQuery(briefingSchedulesQuery());
  const [editing, setEditing] = useState<ScheduleForm | null>(null);
  const manager = isOwnerOrAdmin(identity.data);

  return (
    <section className="flex flex-col gap-4" data-schedules="" aria-labelledby="agendas-titulo">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="agendas-titulo" className="text-heading text-ink">
            Agendas de relatório recorrente
          </h2>
          <p className="max-w-[70ch] text-body text-muted">
            Cadência automática de briefings de sinais (uso interno) e relatórios para cliente — gera um documento novo nesta mesma tela sem
            precisar pedir manualmente.
          </p>
        </div>
        {manager && editing === null && <Button onClick={() => setEditing(NEW_SCHEDULE)}>Nova agenda</Button>}
      </div>
      {!manager && <p className="text-body text-muted">{RESTRICTED}</p>}
      {manager && editing !== null && <ScheduleEditor key={editing.id ?? "new"} initial={editing} onClose={() => setEditing(null)} />}
      <QueryState
        query={{ ...schedules, data: schedules.data?.rows }}
        loadingLabel="Carregando agendas…"
        emptyTitle="Nenhuma agenda ainda"
        emptyDescription={
          manager
            ? "Crie uma agenda acima para gerar briefings ou relatórios automaticamente."
            : "Nenhuma agenda recorrente foi configurada por um administrador ainda."
        }
      >
        {(list) => (
          <Card kind="pagina" className="overflow-x-auto">
            <table className="w-full text-left text-body text-ink">
              <thead className="text-caption text-muted">
                <tr>
                  <th scope="col" className="pr-3 pb-2 font-semibold">Agenda</th>
                  <th scope="col" className="pr-3 pb-2 font-semibold">Cadência</th>
                  <th scope="col" className="pr-3 pb-2 font-semibold">Status</th>
                  <th scope="col" className="pr-3 pb-2 font-semibold">Última execução</th>
                  <th scope="col" className="pr-3 pb-2 font-semibold">Próxima execução</th>
                  {manager && <th scope="col" className="pb-2 font-semibold">Ações</th>}
                </tr>
              </thead>
              <tbody>
                {list.map((s) => (
                  <ScheduleRow key={s.id} schedule={s} manager={manager} onEdit={() => setEditing(formOf(s))} />
                ))}
              </tbody>
            </table>
          </Card>
        )}
      </QueryState>
      {schedules.data && <LeftOutNote count={schedules.data.leftOut} />}
    </section>
  );
}
