// ConversionReportnQuillet page
