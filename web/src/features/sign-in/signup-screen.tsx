// /signup: a new consultancy registers with a plan; the server confirms by e-mail.
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { useRef, useState, type FormEvent } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { Button, Input, Select } from "@/ui/widgets";
import { loginSceneEvents } from "./scene-events";
import { CardHeading, ErrorLine, Field, PasswordInput, SceneCard, SceneFrame } from "./scene-frame";
import { signupPlansQuery } from "./signup-queries";
import {
  cycleLabel,
  INITIAL_PLAN_CHOICE,
  methodLabel,
  priceLine,
  settleChoice,
  signupErrorText,
  type PlanChoice,
  type SignupPlan,
} from "./sign-up-plans";

interface SignupFields {
  companyName: string;
  ownerDisplayName: string;
  document: string;
  email: string;
  password: string;
}

const EMPTY_FIELDS: SignupFields = { companyName: "", ownerDisplayName: "", document: "", email: "", password: "" };

const linkClass = "text-caption font-semibold text-accent-ink hover:underline";

function PlanPicker({ plans, choice, onChange }: { plans: SignupPlan[]; choice: PlanChoice; onChange: (choice: PlanChoice) => void }) {
  const settled = settleChoice(plans, choice);
  return (
    <div className="flex flex-col gap-4" data-plan-picker="">
      <Field label="Plano">
        {(id) => (
          <Select id={id} value={settled.planCode ?? ""} onChange={(e) => onChange({ ...choice, planCode: e.target.value })}>
            {plans.map((plan) => (
              <option key={plan.planCode} value={plan.planCode}>
                {plan.label}
              </option>
            ))}
          </Select>
        )}
      </Field>
      {settled.cycles.length > 1 && (
        <Field label="Ciclo de cobrança">
          {(id) => (
            <Select id={id} value={settled.billingCycle} onChange={(e) => onChange({ ...choice, billingCycle: e.target.value })}>
              {settled.cycles.map((cycle) => (
                <option key={cycle} value={cycle}>
                  {cycleLabel(cycle)}
                </option>
              ))}
            </Select>
          )}
        </Field>
      )}
      {settled.methods.length > 1 && (
        <Field label="Forma de pagamento">
          {(id) => (
            <Select id={id} value={settled.paymentMethod} onChange={(e) => onChange({ ...choice, paymentMethod: e.target.value })}>
              {settled.methods.map((method) => (
                <option key={method} value={method}>
                  {methodLabel(method)}
                </option>
              ))}
            </Select>
          )}
        </Field>
      )}
      {settled.price && (
        <p className="font-mono text-body text-ink" data-price-line="">
          {priceLine(settled.price)}
        </p>
      )}
    </div>
  );
}

function PlansState({ plans }: { plans: UseQueryResult<SignupPlan[]> }) {
  if (plans.isPending) return <p className="text-caption text-muted">Carregando planos…</p>;
  if (plans.isError) {
    return (
      <div className="flex items-center justify-between gap-3">
        <p className="text-body text-negative">Não foi possível carregar os planos.</p>
        <Button variant="secondary" size="sm" onClick={() => void plans.refetch()}>
          Tentar de novo
        </Button>
      </div>
    );
  }
  return <p className="text-body text-muted">Nenhum plano disponível para cadastro no momento.</p>;
}

export function SignupScreen() {
  const plans = useQuery(signupPlansQuery());
  const [fields, setFields] = useState(EMPTY_FIELDS);
  const [choice, setChoice] = useState<PlanChoice>(INITIAL_PLAN_CHOICE);
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [attempts, setAttempts] = useState(0);
  const [doneMessage, setDoneMessage] = useState<string | null>(null);
  const busy = useRef(false);

  const list = plans.data ?? [];
  const settled = settleChoice(list, choice);
  const edit = (field: keyof SignupFields) => (e: { target: { value: string } }) => setFields((f) => ({ ...f, [field]: e.target.value }));

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy.current || !settled.price || !settled.planCode) return;
    busy.current = true;
    setRunning(true);
    setError(null);
    loginSceneEvents.publish("submit");
    try {
      const answer = await panelApi.submitSignup({
        email: fields.email,
        password: fields.password,
        companyName: fields.companyName,
        ownerDisplayName: fields.ownerDisplayName,
        document: fields.document,
        planCode: settled.planCode,
        billingCycle: settled.billingCycle,
        paymentMethod: settled.paymentMethod,
      });
      loginSceneEvents.publish("accept");
      const message = (answer as { message?: unknown } | undefined)?.message;
      setDoneMessage(typeof message === "string" ? message : "");
    } catch (failure) {
      setAttempts((n) => n + 1);
      loginSceneEvents.publish("reject");
      setError(signupErrorText(toApiError(failure)));
    } finally {
      busy.current = false;
      setRunning(false);
    }
  }

  if (doneMessage !== null) {
    return (
      <SceneFrame>
        <SceneCard drawKey="done">
          <CardHeading title="Quase lá" text={doneMessage} />
          <Link to="/login" className={linkClass}>
            Voltar ao login
          </Link>
        </SceneCard>
      </SceneFrame>
    );
  }

  return (
    <SceneFrame>
      <SceneCard drawKey={`signup:${attempts}`}>
        <CardHeading title="Criar conta" text="Consultoria Quorvane para o Mercado Livre. Confirmação por e-mail." />
        <form className="flex flex-col gap-4" onSubmit={(e) => void submit(e)}>
          <Field label="Nome da empresa/consultoria">
            {(id) => (
              <Input id={id} required minLength={2} maxLength={120} autoFocus autoComplete="organization" value={fields.companyName} onChange={edit("companyName")} />
            )}
          </Field>
          <Field label="Seu nome">
            {(id) => (
              <Input id={id} required minLength={2} maxLength={120} autoComplete="name" value={fields.ownerDisplayName} onChange={edit("ownerDisplayName")} />
            )}
          </Field>
          <Field label="CPF ou CNPJ">
            {(id) => <Input id={id} required minLength={11} maxLength={18} value={fields.document} onChange={edit("document")} />}
          </Field>
          <Field label="E-mail">
            {(id) => <Input id={id} type="email" required maxLength={200} autoComplete="email" value={fields.email} onChange={edit("email")} />}
          </Field>
          <Field label="Senha (mínimo 12 caracteres)">
            {(id) => (
              <PasswordInput id={id} required minLength={12} maxLength={500} autoComplete="new-password" value={fields.password} onChange={edit("password")} />
            )}
          </Field>
          {list.length > 0 ? <PlanPicker plans={list} choice={choice} onChange={setChoice} /> : <PlansState plans={plans} />}
          <ErrorLine message={error} />
          <Button type="submit" disabled={running || !settled.price}>
            {running ? "Enviando…" : "Criar conta"}
          </Button>
        </form>
        <Link to="/login" className={linkClass}>
          Já tem conta? Entrar
        </Link>
      </SceneCard>
    </SceneFrame>
  );
}
