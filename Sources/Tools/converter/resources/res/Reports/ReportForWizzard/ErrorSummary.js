// ErrorSummary page: reads the report data of data.js.
