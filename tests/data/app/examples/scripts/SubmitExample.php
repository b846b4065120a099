<?php
require __DIR__ . '/common.php';
file_put_contents("$store/example.json", json_encode($_POST));
if (($_POST['search'] ?? '') === 'refuse me') reply(['Error' => 'Refused']);
if (($_POST['bookmark'] ?? '') !== '') decoded($_POST['bookmark']);
reply(['accepted' => 'tok-1']);
