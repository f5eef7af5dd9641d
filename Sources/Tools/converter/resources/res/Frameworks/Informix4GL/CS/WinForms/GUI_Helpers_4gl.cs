// GUI_Helpers_4gl.cs of the Informix 4GL framework (resource 212)
