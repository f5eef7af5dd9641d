// ImportReport page: reads the report data of data.js.
