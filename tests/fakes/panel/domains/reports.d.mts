// The generated account reports the stand-in panel starts with, as the report screens' tests read them.
export interface StoredReport {
  id: string;
  title: string;
  report_type: string;
  created_at: string;
  period_from: string | null;
  period_to: string | null;
  generated_by: string;
  markdown: string;
}

export const STORED_REPORTS: StoredReport[];
