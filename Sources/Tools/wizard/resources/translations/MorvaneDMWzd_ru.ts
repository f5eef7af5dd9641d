<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MorvaneDMWzd::DMWizard</name>
    <message><source>  Navigation &amp;Panel  </source><translation>  &amp;Панель навигации  </translation></message>
    <message><source>&lt; &amp;Back</source><translation>&lt; &amp;Назад</translation></message>
    <message><source>&amp;Next &gt;</source><translation>&amp;Далее &gt;</translation></message>
    <message><source>Cancel</source><translation>Отмена</translation></message>
    <message><source>&amp;Help</source><translation>&amp;Справка</translation></message>
    <message><source>&amp;Finish</source><translation>&amp;Готово</translation></message>
    <message><source>Save settings made after the last conversion process?</source><translation>Сохранить настройки, сделанные после последнего преобразования?</translation></message>
    <message><source>Yes</source><translation>Да</translation></message>
    <message><source>No</source><translation>Нет</translation></message>
</context>
<context>
    <name>VqQt::Widgets::StepPanel</name>
    <message><source>Welcome Page</source><translation>Начало</translation></message>
    <message><source>Source Options</source><translation>Источник</translation></message>
    <message><source>Target Options</source><translation>Цель</translation></message>
    <message><source>Objects Selection</source><translation>Выбор объектов</translation></message>
    <message><source>Conversion Options</source><translation>Параметры преобразования</translation></message>
    <message><source>Summary Page</source><translation>Сводка</translation></message>
    <message><source>Migration Execution</source><translation>Выполнение миграции</translation></message>
    <message><source>Migration Reports</source><translation>Отчёты миграции</translation></message>
    <message><source>Page Navigation</source><translation>Навигация</translation></message>
    <message><source>Expert Mode</source><translation>Режим эксперта</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::QDialogEx</name>
    <message><source>Terminate</source><translation>Прервать</translation></message>
</context>
</TS>
