-- MySQL time zone tables (POSIX)
INSERT INTO time_zone_name (Name, Time_zone_id) VALUES ('UTC', 1);
