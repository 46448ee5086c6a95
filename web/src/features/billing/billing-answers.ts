// The billing and operation-health answers, as the screens read them where they arrive. An answer
// that is not the record below fails as its request; a field of another type reads as absent (a
// sum as "—"), and a plan, an invoice or a digest section without what identifies it is left out.
import { flag, id, listOf, num, object, part, record, rowsField, rowsOf, text, v, type Read } from "@/api/answer";
import type { BillingOverview, Invoice, Plan } from "./billing-rules";
import type { OperationDigest } from "./digest-rules";

const filled = (value: string | undefined): string | null => (value !== undefined && value !== "" ? value : null);
const orNull = (value: number | undefined) => value ?? null;

export const OverviewShape = v.pipe(
  object({
    planLabel: text(),
    planCode: text(),
    billingStatus: text(),
    billingCycle: text(),
    paymentMethod: text(),
    currentPeriodEnd: text(),
    graceUntil: text(),
    hasActiveAsaasSubscription: flag(),
    aiSpend: part({
      totalBrlCents: num(),
      limitBrlCents: num(),
      chatBrlCents: num(),
      automaticBrlCents: num(),
      remainingBrlCents: num(),
      resetsAt: text(),
      enabled: flag(),
    }),
    bill: part({ fixedBrlCents: num(), activeAccounts: num(), includedAccounts: num(), extraAccounts: num(), extraAccountsBrlCents: num(), totalBrlCents: num() }),
    cancellation: record({ cancelledAt: text(), accessEndsAt: text() }),
  }),
  v.transform(
    (raw): BillingOverview => ({
      planLabel: filled(raw.planLabel) ?? "—",
      planCode: raw.planCode ?? "",
      billingStatus: raw.billingStatus ?? "",
      billingCycle: raw.billingCycle ?? "",
      paymentMethod: raw.paymentMethod ?? "",
      currentPeriodEnd: filled(raw.currentPeriodEnd),
      graceUntil: filled(raw.graceUntil),
      hasActiveAsaasSubscription: raw.hasActiveAsaasSubscription === true,
      aiSpend: {
        totalBrlCents: orNull(raw.aiSpend.totalBrlCents),
        limitBrlCents: orNull(raw.aiSpend.limitBrlCents),
        chatBrlCents: orNull(raw.aiSpend.chatBrlCents),
        automaticBrlCents: orNull(raw.aiSpend.automaticBrlCents),
        remainingBrlCents: orNull(raw.aiSpend.remainingBrlCents),
        resetsAt: filled(raw.aiSpend.resetsAt),
        enabled: raw.aiSpend.enabled !== false,
      },
      bill: {
        fixedBrlCents: orNull(raw.bill.fixedBrlCents),
        activeAccounts: orNull(raw.bill.activeAccounts),
        includedAccounts: orNull(raw.bill.includedAccounts),
        extraAccounts: orNull(raw.bill.extraAccounts),
        extraAccountsBrlCents: orNull(raw.bill.extraAccountsBrlCents),
        totalBrlCents: orNull(raw.bill.totalBrlCents),
      },
      cancellation: raw.cancellation ? { cancelledAt: filled(raw.cancellation.cancelledAt), accessEndsAt: filled(raw.cancellation.accessEndsAt) } : null,
    }),
  ),
);

const PriceShape = v.object({ billingCycle: text(), paymentMethod: text(), priceCents: num(), isSellable: flag() });

// A plan without its code cannot be chosen.
const PlanShape = v.pipe(
  object({ planCode: id(), label: text(), maxAccounts: num(), prices: listOf(PriceShape) }),
  v.transform(
    (p): Plan => ({
      planCode: p.planCode,
      label: p.label ?? "",
      maxAccounts: p.maxAccounts ?? null,
      prices: p.prices.map((x) => ({
        billingCycle: x.billingCycle ?? "",
        paymentMethod: x.paymentMethod ?? "",
        priceCents: x.priceCents ?? null,
        isSellable: x.isSellable === true,
      })),
    }),
  ),
);

// The plans come as `{ plans: [...] }`, which must be a list.
export const PlansShape = v.pipe(object({ plans: rowsOf(PlanShape) }), v.transform((a) => a.plans));

const InvoiceShape = v.pipe(
  object({ id: id(), valueCents: num(), dueDate: text(), paymentDate: text(), status: text(), invoiceUrl: text() }),
  v.transform(
    (x): Invoice => ({
      id: x.id,
      valueCents: x.valueCents ?? null,
      dueDate: filled(x.dueDate),
      paymentDate: filled(x.paymentDate),
      status: x.status ?? "",
      invoiceUrl: filled(x.invoiceUrl),
    }),
  ),
);

export const InvoicesShape = v.pipe(
  object({ subscriptionFound: flag(), invoices: rowsField(InvoiceShape) }),
  v.transform((a) => ({ subscriptionFound: a.subscriptionFound === true, invoices: a.invoices.rows, leftOut: a.invoices.leftOut })),
);
export type InvoicesAnswer = Read<typeof InvoicesShape>;

const DigestItemShape = v.object({ accountId: text(), accountName: text(), message: text(), action: text() });
// A section without its key has no place on the radar.
const DigestSectionShape = v.object({ key: id(), title: text(), coverage: text(), items: listOf(DigestItemShape) });

export const DigestShape = v.pipe(
  object({ periodFrom: text(), periodTo: text(), generatedAt: text(), sections: rowsField(DigestSectionShape) }),
  v.transform(
    (raw): OperationDigest => ({
      periodFrom: raw.periodFrom ?? "",
      periodTo: raw.periodTo ?? "",
      generatedAt: raw.generatedAt ?? "",
      sections: raw.sections.rows.map((s) => ({
        key: s.key,
        title: s.title ?? "",
        coverage: s.coverage ?? "",
        items: s.items.map((i) => ({ accountId: filled(i.accountId), accountName: filled(i.accountName), message: i.message ?? "", action: i.action ?? "" })),
      })),
      leftOut: raw.sections.leftOut,
    }),
  ),
);
