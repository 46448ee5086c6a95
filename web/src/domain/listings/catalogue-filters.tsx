// The filters over an account's listing table: the status and the search, applied by its button.
import { Button } from "@/ui/widgets/button";
import { Input, Select } from "@/ui/widgets/fields";

export const LISTING_STATUS_FILTERS: readonly { value: string; label: string }[] = [
  { value: "all", label: "Todos os status" },
  { value: "active", label: "Ativos" },
  { value: "paused", label: "Pausados" },
  { value: "closed", label: "Encerrados" },
  { value: "under_review", label: "Em revisão" },
  { value: "inactive", label: "Inativos" },
];

export interface CatalogueFiltersProps {
  status: string;
  onStatus: (status: string) => void;
  // The text in the field; it applies (trimmed) only through the button.
  typed: string;
  onTyped: (text: string) => void;
  onSearch: (search: string) => void;
}

export function CatalogueFilters({ status, onStatus, typed, onTyped, onSearch }: CatalogueFiltersProps) {
  return (
    <div className="mb-3 flex flex-wrap items-end gap-3">
      <label className="flex flex-col gap-1 text-caption text-muted">
        Status
        <Select aria-label="Filtrar por status" value={status} onChange={(event) => onStatus(event.target.value)}>
          {LISTING_STATUS_FILTERS.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </Select>
      </label>
      <form
        className="flex items-end gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          onSearch(typed.trim());
        }}
      >
        <label className="flex flex-col gap-1 text-caption text-muted">
          Buscar
          <Input
            type="search"
            aria-label="Buscar por MLB, SKU ou título"
            placeholder="MLB, SKU ou título"
            value={typed}
            onChange={(event) => onTyped(event.target.value)}
            className="h-10 w-64"
          />
        </label>
        <Button type="submit" variant="secondary">
          Buscar
        </Button>
      </form>
    </div>
  );
}
