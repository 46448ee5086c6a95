// "Produtos parados": listings that sold and stopped, or never sold while in stock, twenty a page,
// with their rows choosable for the chat.
import { useState } from "react";
import { useNavigate } from "react-router";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { formatCount } from "@/ui/format/numbers";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { HandOverAccount } from "./hand-over";
import { analyseListings, listingColumn, listingRowKey, selectionColumn } from "./listing-columns";
import type { StalledProduct } from "./records";
import { SelectionBar } from "./selection-bar";
import {
  lastSaleText,
  previousLossesText,
  previousSalesText,
  STALLED_PAGE_SIZE,
  stalledShownNote,
  stoppedProductExplanation,
  stoppedReason,
} from "./stalled-rules";
import { useRowSelection } from "./use-row-selection";

export interface StalledProductsTableProps {
  rows: StalledProduct[];
  total: number | null;
  account: (HandOverAccount & { id: string | null }) | null;
  // The account's name in export file names.
  accountName?: string;
}

export function StalledProductsTable({ rows, total, account, accountName }: StalledProductsTableProps) {
  const navigate = useNavigate();
  const resetKey = `${account?.id ?? ""}|${rows.map((row) => row.itemId ?? "").join(",")}`;
  const selection = useRowSelection(resetKey);
  const [paged, setPaged] = useState({ key: resetKey, page: 1 });
  const pageCount = Math.max(1, Math.ceil(rows.length / STALLED_PAGE_SIZE));
  const page = paged.key === resetKey ? Math.min(paged.page, pageCount) : 1;
  const pageRows = rows.slice((page - 1) * STALLED_PAGE_SIZE, page * STALLED_PAGE_SIZE);

  const columns: Column<StalledProduct>[] = [
    selectionColumn(pageRows, selection),
    listingColumn(),
    {
      key: "situation",
      header: "Situação",
      cell: (row) => {
        const reason = stoppedReason(row.reason);
        return (
          <div className="space-y-1">
            <StatusBadge tone={reason.tone}>{reason.label}</StatusBadge>
            <p className="text-caption text-ink">{stoppedProductExplanation(row)}</p>
          </div>
        );
      },
      exportValue: (row) => stoppedReason(row.reason).label,
    },
    { key: "stock", header: "Estoque hoje", align: "right", cell: (row) => formatCount(row.availableQuantity), sort: (row) => row.availableQuantity },
    { key: "previous", header: "Vendia (período anterior)", cell: previousSalesText, exportValue: previousSalesText },
    { key: "losses", header: "Canceladas/devolvidas (período anterior)", cell: previousLossesText, exportValue: previousLossesText },
    { key: "lastSale", header: "Última venda", cell: lastSaleText, exportValue: lastSaleText },
  ];

  const note = stalledShownNote(rows.length, total);
  const analyse = () => account?.id && analyseListings(selection, account, "Vendas · Produtos parados", navigate);

  return (
    <Card kind="pagina" data-stalled-products="">
      <CardTitle>Produtos parados</CardTitle>
      <CardDescription muted>Vendiam e pararam, ou nunca venderam no período com estoque disponível hoje.</CardDescription>
      {note && (
        <p className="mt-2 text-caption text-muted" data-stalled-note="">
          {note}
        </p>
      )}
      <div className="mt-3 space-y-3">
        <DataTable
          columns={columns}
          rows={pageRows}
          rowKey={listingRowKey}
          emptyState={{ title: "Nenhum anúncio parado", description: "Todo anúncio ativo com estoque vendeu no período, ou não há candidato a declarar." }}
          pagination={
            pageCount > 1
              ? {
                  page,
                  pageCount,
                  onPrevious: () => setPaged({ key: resetKey, page: Math.max(1, page - 1) }),
                  onNext: () => setPaged({ key: resetKey, page: Math.min(pageCount, page + 1) }),
                }
              : undefined
          }
          density="compact"
          exportFilename={exportFileName(["produtos-parados", accountName ?? account?.label ?? account?.id, extractionStamp()])}
        />
        {rows.length > 0 && (
          <SelectionBar selection={selection} nouns={{ singular: "anúncio", plural: "anúncios" }} onAnalyse={analyse} disabled={!account?.id} />
        )}
      </div>
    </Card>
  );
}
