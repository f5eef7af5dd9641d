// ConversionReport page: reads the report data of data.js.
