<?xml version="1.0" encoding="UTF-8"?>
<xslt:stylesheet id="BuildStatReport.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform"/>
