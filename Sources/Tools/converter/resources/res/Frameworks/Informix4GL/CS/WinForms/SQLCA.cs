// SQLCA.cs of the Informix 4GL framework (resource 212)
