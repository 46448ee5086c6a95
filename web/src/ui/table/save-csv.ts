import { saveText } from "@/api/files";
import { csvText, type Column } from "./columns";

// Desktop: the save dialog, then the file is written; browser: a download.
export function saveCsv<Row>(fileName: string, columns: readonly Column<Row>[], rows: readonly Row[]): Promise<void> {
  return saveText(fileName, csvText(columns, rows));
}
