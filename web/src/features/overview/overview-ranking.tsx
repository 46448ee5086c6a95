// "Depois de cada mudança": growth and maintenance rows, each a table with a two-row header in
// which what was not measured spans the columns it stands for.
import { formatCount, MISSING } from "@/ui/format/numbers";
import { HoverCard } from "@/ui/widgets/hover-card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Ranking, RankingRow } from "./overview-model";
import { rankingCells } from "./overview-rules";

const GROWTH_CAPTION =
  "Ordenadas pela diferença entre venderam mais e venderam menos depois. Quem não teve nada medido fica no fim, sem ser rebaixado — não perdeu, não foi medido. A posição é o critério de ordenação, não um placar de mérito.";
const MAINTENANCE_CAPTION =
  "Em ordem alfabética — nenhuma está à frente de outra. As colunas de venda saem daqui: o sucesso delas, na nota acima, não é vender mais. A contagem de venda continua na frase de cada linha.";

const TH = "px-2 py-1 text-left text-caption font-normal text-muted";
const TD = "px-2 py-1 text-right font-mono text-caption text-ink tabular-nums";

function Row({ row, growth }: { row: RankingRow; growth: boolean }) {
  const label = row.rotulo ?? MISSING;
  return (
    <tr className="border-t border-line" data-ranking-row={row.operacao}>
      <th scope="row" className="px-2 py-1 text-left text-caption font-normal text-ink">
        <span className="flex flex-wrap items-center gap-2">
          <HoverCard
            title={label}
            figures={[
              { label: "anúncios", value: formatCount(row.anuncios) },
              { label: "contas", value: formatCount(row.contas) },
            ]}
            note={row.frase}
          >
            <button type="button" className="underline decoration-dotted">
              {label}
            </button>
          </HoverCard>
          {row.sobreposicao && (
            <HoverCard title="Sobreposição" note={row.sobreposicao.frase}>
              <button type="button" data-overlap="">
                <StatusBadge tone="warning">mesmos anúncios</StatusBadge>
              </button>
            </HoverCard>
          )}
          {row.frase && <span className="sr-only">{row.frase}</span>}
        </span>
      </th>
      <td className={TD}>{formatCount(row.mudancas)}</td>
      {rankingCells(row, growth).map((cell, i) =>
        cell.kind === "count" ? (
          <td key={i} className={TD}>
            {formatCount(cell.value)}
          </td>
        ) : (
          <td key={i} colSpan={cell.span} data-unmeasured="" className="px-2 py-1 text-caption text-unmeasured-ink italic">
            {cell.text}
          </td>
        ),
      )}
    </tr>
  );
}

function RankingTable({ ranking, rows, growth }: { ranking: Ranking; rows: RankingRow[]; growth: boolean }) {
  const h = ranking.cabecalhos;
  const subheaders = [
    ...(growth ? [h.venderamMais, "Sem variação", h.venderamMenos] : []),
    h.deuParaCompararVisita,
    h.ganharamVisita,
    "Sem variação",
    h.perderamVisita,
  ].map((label) => label ?? MISSING);
  return (
    <div className="overflow-x-auto">
      <table className="w-full" data-ranking={growth ? "crescimento" : "manutencao"}>
        <caption className="pb-2 text-left text-caption text-muted">{growth ? GROWTH_CAPTION : MAINTENANCE_CAPTION}</caption>
        <thead>
          <tr>
            <th rowSpan={2} scope="col" className={TH}>
              Tipo de mudança
            </th>
            <th rowSpan={2} scope="col" className={TH}>
              {h.mudancas ?? MISSING}
            </th>
            <th rowSpan={2} scope="col" className={TH}>
              {h.deuParaMedir ?? MISSING}
            </th>
            {growth && (
              <th colSpan={3} scope="colgroup" className={TH}>
                Venda, depois da mudança
              </th>
            )}
            <th colSpan={4} scope="colgroup" className={TH}>
              Visita, depois da mudança
            </th>
          </tr>
          <tr>
            {subheaders.map((label, i) => (
              <th key={i} scope="col" className={TH}>
                {label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <Row key={row.operacao} row={row} growth={growth} />
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function RankingSection({ ranking }: { ranking: Ranking }) {
  const growthRows = ranking.crescimento.rows;
  const maintenanceRows = ranking.manutencao.rows;
  const none = growthRows.length === 0 && maintenanceRows.length === 0;
  return (
    <section id="secao-ranking" aria-labelledby="ranking-titulo" className="flex scroll-mt-4 flex-col gap-3" data-section="ranking">
      <h2 id="ranking-titulo" className="text-heading text-ink">
        {ranking.titulo ?? MISSING}
      </h2>
      {ranking.procedencia && <p className="text-caption text-muted">{ranking.procedencia}</p>}
      {ranking.aviso && <p className="border-l-2 border-line-strong pl-3 text-caption text-ink">{ranking.aviso}</p>}
      {none ? (
        <p className="text-body text-muted">Nenhuma mudança executada entrou na janela de verificação ainda.</p>
      ) : (
        <>
          {growthRows.length > 0 && <RankingTable ranking={ranking} rows={growthRows} growth />}
          {maintenanceRows.length > 0 && (
            <>
              {ranking.manutencaoNota && <p className="text-caption text-ink">{ranking.manutencaoNota}</p>}
              <RankingTable ranking={ranking} rows={maintenanceRows} growth={false} />
            </>
          )}
        </>
      )}
      <LeftOutNote count={ranking.crescimento.leftOut + ranking.manutencao.leftOut} />
    </section>
  );
}
