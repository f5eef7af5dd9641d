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
    <message><source>&amp;Yes</source><translation>&amp;Да</translation></message>
    <message><source>&amp;No</source><translation>&amp;Нет</translation></message>
    <message><source>&amp;Cancel</source><translation>&amp;Отмена</translation></message>
    <message><source>No folder is named: the path is empty. Type or choose the full path of a folder.</source><translation>Папка не указана: путь пуст. Введите или выберите полный путь к папке.</translation></message>
    <message><source>The folder "%1" is not a full path: it would be made below the folder the wizard was started in (%2). Type or choose its full path, from /.</source><translation>Путь к папке «%1» не полный: она была бы создана внутри папки, из которой запущен мастер (%2). Введите или выберите её полный путь, начиная с /.</translation></message>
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
<context>
    <name>MorvaneDMWzd::BinDirWidget</name>
    <message><source>&amp;Ok</source><translation>&amp;ОК</translation></message>
    <message><source>&amp;Ignore</source><translation>&amp;Пропустить</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::ExecutionPage</name>
    <message><source>&amp;Import</source><translation>&amp;Импорт</translation></message>
    <message><source>&amp;Stop</source><translation>&amp;Остановить</translation></message>
    <message><source>&amp;Replace</source><translation>&amp;Заменить</translation></message>
    <message><source>The run's target is not recorded</source><translation>Цель запуска не записана</translation></message>
    <message><source>A run of an earlier session</source><translation>Запуск прошлого сеанса</translation></message>
    <message><source>Imports the earlier run in the results folder, written %1; the last conversion did not start and wrote nothing.</source><translation>Импортирует прежний запуск из папки результатов, записанный %1; последнее преобразование не началось и ничего не записало.</translation></message>
    <message><source>Start Import is not available: the last conversion did not start, and the results folder holds no finished run to import.</source><translation>Start Import недоступен: последнее преобразование не началось, а в папке результатов нет завершённого запуска для импорта.</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::ExecutionRun</name>
    <message><source>Conversion not started</source><translation>Преобразование не начато</translation></message>
    <message><source>Start Import imports the earlier run in the results folder, written %1; this conversion did not start and wrote nothing.</source><translation>Start Import импортирует прежний запуск из папки результатов, записанный %1; это преобразование не началось и ничего не записало.</translation></message>
    <message><source>Start Import is not available: this conversion did not start, and the results folder holds no finished run to import.</source><translation>Start Import недоступен: это преобразование не началось, а в папке результатов нет завершённого запуска для импорта.</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::ResultFiles</name>
    <message><source>The import had no password for the target: type it on the target page and run the import again (a password not saved with the project is asked for in each session).</source><translation>У импорта не было пароля для цели: введите его на странице цели и запустите импорт снова (пароль, не сохранённый в проекте, запрашивается в каждом сеансе).</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::TargetPage</name>
    <message><source>&amp;Close</source><translation>&amp;Закрыть</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::TestQueryMainWidget</name>
    <message><source>&amp;Yes</source><translation>&amp;Да</translation></message>
    <message><source>&amp;No</source><translation>&amp;Нет</translation></message>
    <message><source>&amp;Cancel</source><translation>&amp;Отмена</translation></message>
</context>
<context>
    <name>MorvaneDMWzd::WelcomePage</name>
    <message><source>No project is open in this wizard: choose a project folder that no other wizard has open.</source><translation>В этом мастере не открыт ни один проект: выберите папку проекта, которую не открыл другой мастер.</translation></message>
</context>
<context>
    <name>QObject</name>
    <message><source>&amp;Close</source><translation>&amp;Закрыть</translation></message>
    <message><source>It ended before it reached any object of the run: nothing was loaded.</source><translation>Импорт завершился, не дойдя ни до одного объекта запуска: ничего не загружено.</translation></message>
    <message><source>*No import ran, so no import issues or migrated objects are counted.</source><translation>*Импорт не выполнялся, поэтому проблемы импорта и перенесённые объекты не подсчитаны.</translation></message>
</context>
</TS>
